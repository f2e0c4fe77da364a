#pragma once
// A one-line box the player types into: a code, a name.
//
// The widget sits on a background image; its child "Text" shows what was typed and its
// child "Placeholder" (optional) shows a hint while the box is empty. A press (mouse or
// finger) gives it focus and puts the caret at the nearest character; while focused it
// takes the text, the input method's composition (drawn underlined at the caret until it
// is committed) and the editing keys of TextInput: arrows, Home and End move the caret,
// Backspace and Delete remove one character, Ctrl+V pastes from the clipboard, Enter
// submits, and the back key (Escape, a phone's back button) cancels and brings back the
// text it had when it took focus. A press elsewhere ends the edit and keeps the text.
//
// What may be typed: at most `characterLimit` characters (0: no limit), only characters of
// `allowedCharacters` when it is set, letters made upper case when `upperCase` is set, and
// never line breaks or control characters. Whatever breaks a rule is dropped, one
// character at a time, so a paste keeps what fits.
//
// One field edits at a time: focusing one ends the edit of another.
#include <string>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace dm {

class Image;
class Text;
struct TextInputEvent;

class TextField : public Selectable {
  DM_COMPONENT(TextField)

 public:
  int characterLimit = 0;
  std::string allowedCharacters;
  bool upperCase = false;
  Color caretColor{0.1f, 0.15f, 0.25f, 1.0f};
  // The caret shows and hides for this long each (seconds of real time).
  float caretBlinkSeconds = 0.5f;

  // The text as it is now, on every change (typing, paste, cancel).
  UIEvent<const std::string&> onValueChanged;
  // Enter: the text typed.
  UIEvent<const std::string&> onSubmit;
  // The back key: the edit was cancelled and the text is what it was before.
  UIEvent<> onCancel;
  // The edit ended for any reason (submit, cancel, a press elsewhere, the field hidden).
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text (filtered like typing) without calling onValueChanged.
  void SetTextWithoutNotify(std::string_view text);
  void SetText(std::string_view text);

  bool isFocused() const { return focused_.get() == this; }
  void Focus();
  // Ends the edit keeping the text.
  void Unfocus();
  static TextField* focused() { return focused_.get(); }

  // The caret between characters: 0 before the first, length() after the last.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  int length() const { return static_cast<int>(chars_.size()); }
  // The input method's composition at the caret ("" when none).
  const std::string& composition() const { return composition_; }
  bool caretShown() const;

  // Whether `c` may be typed here (the rules above, after upper-casing).
  bool Accepts(char32_t c) const;

  Text* textComponent() const;
  Text* placeholder() const;
  // The caret's and the composition underline's images (made when the field wakes).
  Image* caretImage() const;
  Image* compositionUnderline() const;

  void Awake() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEventData* data) override;
  void Fields(FieldVisitor& visitor) override;

 private:
  void FindParts();
  void Apply(const TextInputEvent& event);
  // Inserts at the caret what the rules let through; true when anything went in.
  bool Insert(std::string_view utf8);
  bool Erase(int from, int count);
  void Changed();
  void EndEdit();
  void ResetBlink();
  // Canvas units from the text's left edge to the caret after `characters` characters of
  // what is shown (text with the composition in it).
  float OffsetOf(const std::u32string& shown, int characters) const;
  int CaretFromScreen(const glm::vec2& screen) const;
  void Redraw();

  static inline Ref<TextField> focused_;

  std::u32string chars_;
  std::string text_;
  std::string before_;  // the text when the edit began, for cancel
  std::string composition_;
  int compositionCaret_ = 0;
  int caret_ = 0;
  float blinkClock_ = 0.0f;
  int pressedFrame_ = -1;

  Ref<Text> textLabel_;
  Ref<Text> placeholder_;
  Ref<Image> caretImage_;
  Ref<Image> underline_;
};

}  // namespace dm
