/*
 * Edits one line of text typed through the platform's text input and shows it in a child label
 * with a caret and a composition underline. chars_ holds the accepted code points, text_ is their
 * UTF-8 copy, and caret_ is an index into chars_ that must stay between 0 and its length. Update
 * feeds input events to Apply, which edits through Insert and Erase and then calls Changed or
 * Redraw to bring the label and marks up to date. At most one field has the focus, held in
 * focused_, and text still being composed stays out of chars_ until it is committed.
 */
#include "engine/ui/TextField.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/json/FieldVisitor.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFields.h"
#include "engine/ui/text/Utf8.h"

namespace dm {
namespace {

constexpr float kCaretWidth = 3.0f;
constexpr float kUnderlineThickness = 3.0f;

// Line breaks and tabs fall in these ranges, as do the Unicode line and paragraph separators,
// which keeps the content on one line.
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029; }

// Converts ASCII letters only; an accented letter passes through unchanged.
char32_t ToUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
  return c;
}

Transform* ChildNamed(Transform* parent, const char* name) { return parent != nullptr ? parent->Find(name) : nullptr; }

// A thin image under `parent` that draws but never takes a pointer.
Image* MakeMark(Transform* parent, const char* name) {
  // A mark that already exists is taken over, so running Awake on a copied or loaded object does
  // not add a second one.
  if (Transform* existing = ChildNamed(parent, name)) {
    if (Image* image = existing->gameObject()->GetComponent<Image>()) return image;
  }
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rect = go->AddComponent<RectTransform>();
  rect->SetAnchorMin({0.0f, 0.5f});
  rect->SetAnchorMax({0.0f, 0.5f});
  rect->SetPivot({0.0f, 0.5f});
  Image* image = go->AddComponent<Image>();
  image->raycastTarget = false;
  go->SetActive(false);
  return image;
}

}  // namespace

Text* TextField::textComponent() const { return textLabel_.get(); }
Text* TextField::placeholder() const { return placeholder_.get(); }
Image* TextField::caretImage() const { return caretImage_.get(); }
Image* TextField::compositionUnderline() const { return underline_.get(); }

void TextField::Awake() {
  Selectable::Awake();
  FindParts();
  // The label's text becomes the starting content, passing the same filter as typed text and
  // raising no event. FindParts has to run first to find the label.
  if (Text* label = textLabel_.get(); label != nullptr && text_.empty()) SetTextWithoutNotify(label->text);
  Redraw();
}

void TextField::FindParts() {
  Transform* self = transform();
  Transform* label = ChildNamed(self, "Text");
  textLabel_ = label != nullptr ? label->gameObject()->GetComponent<Text>() : nullptr;
  Transform* hint = ChildNamed(self, "Placeholder");
  placeholder_ = hint != nullptr ? hint->gameObject()->GetComponent<Text>() : nullptr;
  if (Text* text = textLabel_.get()) {
    // What the player types is shown as typed: "<color=red>" is no markup here.
    text->supportRichText = false;
    text->raycastTarget = false;
    // The marks are children of the label, so they can be placed in its rectangle and move along
    // with it.
    caretImage_ = MakeMark(text->transform(), "Caret");
    underline_ = MakeMark(text->transform(), "Composition");
  }
}

// U+FFFD is refused because it stands for bytes that could not be decoded. With upperCase set, the
// capital is what gets looked up, so allowedCharacters must list capitals: "ABC" then accepts a
// typed "a".
bool TextField::Accepts(char32_t c) const {
  if (IsControl(c) || c == 0xfffd) return false;
  if (upperCase) c = ToUpper(c);
  if (allowedCharacters.empty()) return true;
  const std::u32string allowed = DecodeUtf8(allowedCharacters);
  return allowed.find(c) != std::u32string::npos;
}

void TextField::SetTextWithoutNotify(std::string_view text) {
  chars_.clear();
  // Insert works at the caret, which has to be back at 0 once the characters are gone.
  caret_ = 0;
  Insert(text);
  caret_ = length();
  Redraw();
}

void TextField::SetText(std::string_view text) {
  const std::string old = text_;
  SetTextWithoutNotify(text);
  // Compares the filtered result, so setting "ab" plus a line break over "ab" raises no event.
  if (text_ != old) onValueChanged.Invoke(text_);
}

void TextField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, length());
  ResetBlink();
  Redraw();
}

// Inserts at the caret and reports whether anything was kept. Refused characters do not count
// towards the limit: with a limit of 5 and 3 characters present, "a", a line break, "b", "c" keeps
// "a" and "b" and stops at "c". A limit of 0 or less means no limit.
bool TextField::Insert(std::string_view utf8) {
  std::u32string kept;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (characterLimit > 0 && length() + static_cast<int>(kept.size()) >= characterLimit) break;
    if (!Accepts(c)) continue;
    kept.push_back(upperCase ? ToUpper(c) : c);
  }
  // One insertion, so a long paste costs no more than its length.
  chars_.insert(static_cast<size_t>(caret_), kept);
  caret_ += static_cast<int>(kept.size());
  text_ = EncodeUtf8(chars_);
  return !kept.empty();
}

// An out-of-range request changes nothing, which covers Backspace at the start (from is -1) and
// Delete at the end. The caret is left to the caller.
bool TextField::Erase(int from, int count) {
  if (from < 0 || count <= 0 || from + count > length()) return false;
  chars_.erase(static_cast<size_t>(from), static_cast<size_t>(count));
  text_ = EncodeUtf8(chars_);
  return true;
}

void TextField::Changed() {
  ResetBlink();
  Redraw();
  onValueChanged.Invoke(text_);
}

void TextField::Focus() {
  if (isFocused() || !IsInteractable()) return;
  // The other field must finish before focused_ is set, because its EndEdit clears focused_ and
  // stops the text input that is started below.
  if (TextField* other = focused_.get()) other->Unfocus();
  focused_ = this;
  // Kept so that Cancel can put the text back.
  before_ = text_;
  composition_.clear();
  caret_ = length();
  ResetBlink();
  TextInputArea area;
  if (RectTransform* rect = gameObject()->GetComponent<RectTransform>()) {
    // Screen-space canvases place widgets in window pixels.
    const std::array<glm::vec3, 4> corners = rect->GetWorldCorners();
    // The bounds are taken over all four corners, since in a rotated widget the first corner need
    // not be the lowest or leftmost.
    glm::vec2 lo(corners[0]);
    glm::vec2 hi(corners[0]);
    for (const glm::vec3& c : corners) {
      lo = glm::min(lo, glm::vec2(c));
      hi = glm::max(hi, glm::vec2(c));
    }
    area = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  TextInput::Start(area);
  Redraw();
}

void TextField::Unfocus() {
  if (!isFocused()) return;
  EndEdit();
}

// Focus and composition are cleared before Redraw, so the caret and underline disappear and
// unfinished composition is dropped. The event comes last, when the field is fully out of editing
// and a handler may focus another one.
void TextField::EndEdit() {
  focused_.reset();
  composition_.clear();
  TextInput::Stop();
  Redraw();
  onEndEdit.Invoke(text_);
}

void TextField::OnDisable() {
  // A field that is switched off must not keep the text input running.
  Unfocus();
  Selectable::OnDisable();
}

void TextField::OnPointerDown(const PointerEventData* data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable() || data == nullptr) return;
  pressedFrame_ = Time::frameCount();
  Focus();
  // The caret stays put during composition, because CaretFromScreen measures chars_ alone while
  // the label also shows the composed text.
  if (isFocused() && composition_.empty()) SetCaretPosition(CaretFromScreen(data->position));
}

void TextField::Update() {
  Selectable::Update();
  if (!isFocused()) return;
  // A press anywhere but here ends the edit (the press that reached this field set
  // pressedFrame_ earlier in the frame).
  for (const Pointer& pointer : Input::Pointers()) {
    if (pointer.phase == PointerPhase::Began && pressedFrame_ != Time::frameCount()) {
      Unfocus();
      return;
    }
  }
  // Copied: a handler (submit) may focus another field, which starts a new list.
  const std::vector<TextInputEvent> events = TextInput::Events();
  for (const TextInputEvent& event : events) {
    // A handler may have ended the edit, and the remaining events are then not for this field.
    if (!isFocused()) break;
    Apply(event);
  }
  // Unscaled time keeps the caret blinking at its usual pace when game time is slowed or paused.
  blinkClock_ += Time::unscaledDeltaTime();
}

void TextField::Apply(const TextInputEvent& event) {
  switch (event.kind) {
    case TextInputEvent::Kind::Commit:
      composition_.clear();
      if (Insert(event.text)) {
        Changed();
      } else {
        // Nothing was accepted, but the composed text still has to vanish from the label.
        Redraw();
      }
      return;
    case TextInputEvent::Kind::Compose:
      composition_ = event.text;
      // The caret inside the composition counts code points, so it is limited by the decoded
      // length rather than by bytes.
      compositionCaret_ = std::clamp(event.composeCaret, 0, static_cast<int>(DecodeUtf8(composition_).size()));
      ResetBlink();
      Redraw();
      return;
    case TextInputEvent::Kind::Edit: break;
  }
  // While the input method composes, its keys are its own.
  if (!composition_.empty()) return;
  switch (event.key) {
    case TextEditKey::Backspace:
      if (Erase(caret_ - 1, 1)) {
        // The caret must step back before Changed redraws: at the end of the text it would
        // otherwise point past chars_, and the insertion in Redraw would fail.
        --caret_;
        Changed();
      }
      break;
    case TextEditKey::Delete:
      if (Erase(caret_, 1)) Changed();
      break;
    case TextEditKey::Left: SetCaretPosition(caret_ - 1); break;
    case TextEditKey::Right: SetCaretPosition(caret_ + 1); break;
    case TextEditKey::Home: SetCaretPosition(0); break;
    case TextEditKey::End: SetCaretPosition(length()); break;
    case TextEditKey::Paste:
      // Pasted text goes through the same filter and limit as typing, so its line breaks are
      // dropped.
      if (Insert(TextInput::ClipboardText())) Changed();
      break;
    case TextEditKey::Submit: {
      // Copied because an onEndEdit handler, which runs before onSubmit, may change the text.
      const std::string typed = text_;
      EndEdit();
      onSubmit.Invoke(typed);
      break;
    }
    case TextEditKey::Cancel: {
      const std::string old = text_;
      // The text is restored before the edit ends, so onEndEdit reports the old text and onCancel
      // follows it.
      SetTextWithoutNotify(before_);
      if (text_ != old) onValueChanged.Invoke(text_);
      EndEdit();
      onCancel.Invoke();
      break;
    }
  }
}

void TextField::ResetBlink() { blinkClock_ = 0.0f; }

// With 0.5 seconds the cycle lasts 1 second: a clock at 1.2 leaves 0.2 and shows the caret, one at
// 1.7 leaves 0.7 and hides it. Zero or less gives a steady caret and avoids a division by zero in
// fmod.
bool TextField::caretShown() const {
  if (!isFocused()) return false;
  if (caretBlinkSeconds <= 0.0f) return true;
  return std::fmod(blinkClock_, 2.0f * caretBlinkSeconds) < caretBlinkSeconds;
}

float TextField::OffsetOf(const std::u32string& shown, int characters) const {
  Text* label = textLabel_.get();
  if (label == nullptr || characters <= 0) return 0.0f;
  const size_t n = std::min(shown.size(), static_cast<size_t>(characters));
  return label->WidthOf(EncodeUtf8(std::u32string_view(shown).substr(0, n)));
}

// Finds the gap between characters nearest to the pointer. Without a label, or on a canvas whose
// world units are not window pixels, it settles for the end of the text.
int TextField::CaretFromScreen(const glm::vec2& screen) const {
  Text* label = textLabel_.get();
  if (label == nullptr) return length();
  const Canvas* canvas = label->canvas();
  if (canvas != nullptr && canvas->renderMode != RenderMode::ScreenSpaceOverlay) return length();
  const glm::vec3 local = label->transform()->InverseTransformPoint(glm::vec3(screen, 0.0f));
  const Rect r = label->rectTransform()->rect();
  const float full = OffsetOf(chars_, length());
  const float start = r.x + AnchorAcross(label->alignment) * (r.width - full);
  const float x = local.x - start;
  int best = 0;
  float bestDistance = std::fabs(x);
  for (int i = 1; i <= length(); ++i) {
    const float distance = std::fabs(x - OffsetOf(chars_, i));
    // For gaps at 0, 10 and 20 and a press at 14, the distances 14, 4 and 6 choose gap 1. On a tie
    // the earlier gap stays.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void TextField::LateUpdate() {
  // The caret blinks on its own clock; everything else is redrawn when it changes.
  if (Image* caret = caretImage_.get()) {
    if (caret->gameObject()->activeSelf() != caretShown()) caret->gameObject()->SetActive(caretShown());
  }
}

// Rebuilds the label, hint and marks from chars_, composition_ and the two carets. Without a label
// it does nothing, so the field can still be edited before its parts exist.
void TextField::Redraw() {
  Text* label = textLabel_.get();
  if (label == nullptr) return;
  std::u32string shown = chars_;
  const std::u32string composing = DecodeUtf8(composition_);
  shown.insert(static_cast<size_t>(caret_), composing);
  label->text = EncodeUtf8(shown);
  if (Text* hint = placeholder_.get()) {
    // Tested with the composition included, so the hint hides as soon as composing begins.
    const bool empty = shown.empty();
    if (hint->gameObject()->activeSelf() != empty) hint->gameObject()->SetActive(empty);
  }

  // Marks are anchored at the label's left edge, halfway up; the line starts where the
  // label's alignment puts it.
  const Rect r = label->rectTransform()->rect();
  const float full = OffsetOf(shown, static_cast<int>(shown.size()));
  const float left = AnchorAcross(label->alignment) * (r.width - full);
  const float lineHeight = static_cast<float>(label->fontSize) * 1.15f;
  if (Image* caret = caretImage_.get()) {
    // While composing, the caret moves on into the composed text by the input method's own offset.
    const int at = caret_ + (composing.empty() ? 0 : compositionCaret_);
    caret->color = caretColor;
    RectTransform* rect = caret->rectTransform();
    rect->SetSizeDelta({kCaretWidth, lineHeight});
    // The mark's pivot is on its left edge, so half its width is taken off to centre it on the
    // gap.
    rect->SetAnchoredPosition({left + OffsetOf(shown, at) - kCaretWidth * 0.5f, 0.0f});
    caret->gameObject()->SetActive(caretShown());
  }
  if (Image* underline = underline_.get()) {
    const bool composingNow = !composing.empty() && isFocused();
    underline->gameObject()->SetActive(composingNow);
    if (composingNow) {
      const float from = OffsetOf(shown, caret_);
      const float to = OffsetOf(shown, caret_ + static_cast<int>(composing.size()));
      underline->color = label->color;
      RectTransform* rect = underline->rectTransform();
      rect->SetSizeDelta({std::max(to - from, 1.0f), kUnderlineThickness});
      // Half a line below the middle: a font size of 20 gives a line height of 23 and an offset of
      // -11.5.
      rect->SetAnchoredPosition({left + from, -lineHeight * 0.5f});
    }
  }
}

// The content itself is not visited here; Awake takes it from the label when the field is empty.
void TextField::Fields(FieldVisitor& visitor) {
  Selectable::Fields(visitor);
  visitor.Field("characterLimit", characterLimit);
  visitor.Field("allowedCharacters", allowedCharacters);
  visitor.Field("upperCase", upperCase);
  visitor.Field("caretColor", caretColor);
  visitor.Field("caretBlinkSeconds", caretBlinkSeconds);
}

}  // namespace dm
