// The text field, driven as a player drives it: presses through Input, typed text, input
// method compositions and editing keys through TextInput, keys through Input as the
// window back end injects them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/TextInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace dm {
namespace {

using test::MakeCanvas;
using test::MakeImage;
using test::MakeRect;
using test::ScreenAt;

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Reset();
    Input::Reset();
    EventSystem::Get();
    root = MakeCanvas("UIRoot");
    field = MakeField(root, "inpCode", {0, 100});
    MakeImage(root, "btnElsewhere", {0, -200}, {200, 80});
    TextInput::SetClipboardSource([this] { return clipboard; });
    TextInput::SetPlatform({[this](const TextInputArea& area) {
                              ++starts;
                              lastArea = area;
                            },
                            [this] { ++stops; }});
  }
  void TearDown() override {
    TextInput::SetPlatform({});
    TextInput::SetClipboardSource({});
    Input::Reset();
  }

  static TextField* MakeField(GameObject* parent, const std::string& name, glm::vec2 at) {
    Image* box = MakeImage(parent, name, at, {400, 80});
    RectTransform* label = MakeRect(box->gameObject(), "Text", {0, 0}, {380, 70});
    Text* text = label->gameObject()->AddComponent<Text>();
    text->fontSize = 36;
    text->alignment = TextAnchor::MiddleLeft;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    RectTransform* hint = MakeRect(box->gameObject(), "Placeholder", {0, 0}, {380, 70});
    hint->gameObject()->AddComponent<Text>()->text = "Type a code";
    return box->gameObject()->AddComponent<TextField>();
  }

  void Tap(glm::vec2 canvasPoint) {
    Input::InjectPointerDown(0, ScreenAt(canvasPoint));
    Input::InjectPointerUp(0, ScreenAt(canvasPoint));
    rt.RunFrames(2);
  }
  void Type(const std::string& text) {
    TextInput::InjectText(text);
    rt.RunFrames(1);
  }
  void Edit(TextEditKey key) {
    TextInput::InjectEditKey(key);
    rt.RunFrames(1);
  }
  void Key(dm::Key key) {
    Input::InjectKey(key, true);
    Input::InjectKey(key, false);
    rt.RunFrames(2);
  }
  float CaretX() const { return field->caretImage()->rectTransform()->anchoredPosition().x; }

  Runtime rt;
  GameObject* root = nullptr;
  TextField* field = nullptr;
  std::string clipboard;
  int starts = 0;
  int stops = 0;
  TextInputArea lastArea;
};

TEST_F(TextFieldTest, PressFocusesAndStartsTextInputWhereTheFieldIs) {
  EXPECT_FALSE(field->isFocused());
  Type("lost");  // nothing takes text before a field has focus
  EXPECT_EQ(field->text(), "");

  Tap({0, 100});
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(TextInput::active());
  // The window pixels of the box, so an input method can put its list beside it.
  EXPECT_FLOAT_EQ(lastArea.x, 440.0f);
  EXPECT_FLOAT_EQ(lastArea.y, 420.0f);
  EXPECT_FLOAT_EQ(lastArea.width, 400.0f);
  EXPECT_FLOAT_EQ(lastArea.height, 80.0f);

  // A press elsewhere ends the edit and keeps the text.
  Type("ab");
  Tap({0, -200});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(TextInput::active());
  EXPECT_EQ(field->text(), "ab");
}

TEST_F(TextFieldTest, TypingEditingKeysAndUtf8Characters) {
  std::vector<std::string> changes;
  field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
  Tap({0, 100});
  Type("héllo");
  EXPECT_EQ(field->text(), "héllo");
  EXPECT_EQ(field->caretPosition(), 5);
  // Keys as the window injects them: one character at a time, never half of "é".
  Key(Key::LeftArrow);
  Key(Key::LeftArrow);
  Key(Key::LeftArrow);
  Key(Key::Backspace);
  EXPECT_EQ(field->text(), "hllo");
  EXPECT_EQ(field->caretPosition(), 1);
  Key(Key::Delete);
  EXPECT_EQ(field->text(), "hlo");
  Key(Key::Home);
  Key(Key::Backspace);  // nothing before the caret
  EXPECT_EQ(field->text(), "hlo");
  Type("€");
  EXPECT_EQ(field->text(), "€hlo");
  Key(Key::End);
  Key(Key::Delete);  // nothing after it
  Key(Key::RightArrow);
  EXPECT_EQ(field->caretPosition(), 4);
  EXPECT_EQ(changes, (std::vector<std::string>{"héllo", "hllo", "hlo", "€hlo"}));
  // While the field owns the keyboard the game does not see the keys.
  Input::InjectKey(Key::X, true);
  rt.RunFrames(1);
  EXPECT_FALSE(Input::GetKey(Key::X));
  Input::InjectKey(Key::X, false);
}

TEST_F(TextFieldTest, CaretFollowsThePressAndMovesRightAsTextGrows) {
  Tap({0, 100});
  const float empty = CaretX();
  Type("WWW");
  const float three = CaretX();
  EXPECT_GT(three, empty + 30.0f);
  // A press left of the text puts the caret before it; on the text's far end after it.
  Tap({-195, 100});
  EXPECT_EQ(field->caretPosition(), 0);
  EXPECT_NEAR(CaretX(), empty, 0.5f);
  Tap({190, 100});
  EXPECT_EQ(field->caretPosition(), 3);
  // A finger works like the mouse, and the caret blinks in real time.
  Input::InjectPointerDown(3, ScreenAt({-195, 100}));
  Input::InjectPointerUp(3, ScreenAt({-195, 100}));
  rt.RunFrames(2);
  EXPECT_EQ(field->caretPosition(), 0);
  int shown = 0;
  int hidden = 0;
  for (int i = 0; i < 90; ++i) {
    rt.Tick(1.0f / 60.0f);
    (field->caretImage()->gameObject()->activeSelf() ? shown : hidden) += 1;
  }
  EXPECT_GT(shown, 20);
  EXPECT_GT(hidden, 20);
}

TEST_F(TextFieldTest, RulesDropWhatDoesNotFitOneCharacterAtATime) {
  struct Case {
    const char* allowed;
    bool upper;
    int limit;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {"", false, 0, "a\nb\tc\x7f" "d", "abcd"},                    // no control characters, ever
      {"", false, 4, "日本語のコード", "日本語の"},                       // the limit counts characters
      {"ABCDEFGHJKLMNPQRSTUVWXYZ23456789-", true, 8, "ab-1o0 xyz9q", "AB-XYZ9Q"},  // a code alphabet
      {"0123456789", false, 0, "12a3", "123"},
      {"", false, 0, "ab\xff" "c", "abc"},                          // broken UTF-8 never gets in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->allowedCharacters = c.allowed;
    field->upperCase = c.upper;
    field->characterLimit = c.limit;
    field->SetTextWithoutNotify("");
    Tap({0, 100});
    Type(c.typed);
    EXPECT_EQ(field->text(), c.kept);
    field->Unfocus();
  }
}

TEST_F(TextFieldTest, PasteTakesTheClipboardThroughTheRules) {
  field->characterLimit = 6;
  field->upperCase = true;
  field->allowedCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  Tap({0, 100});
  Type("X");
  Key(Key::Home);
  clipboard = " ab12\ncd99 ";
  Edit(TextEditKey::Paste);
  EXPECT_EQ(field->text(), "AB12CX");
  EXPECT_EQ(field->caretPosition(), 5);
  clipboard.clear();
  Edit(TextEditKey::Paste);
  EXPECT_EQ(field->text(), "AB12CX");
}

TEST_F(TextFieldTest, CompositionShowsUnderlinedAtTheCaretUntilCommitted) {
  Tap({0, 100});
  Type("ab");
  Key(Key::LeftArrow);
  TextInput::InjectComposition("한", 1);
  rt.RunFrames(1);
  // Shown between a and b, not yet part of the text.
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(field->textComponent()->text, "a한b");
  Image* underline = field->compositionUnderline();
  ASSERT_TRUE(underline->gameObject()->activeSelf());
  EXPECT_GT(underline->rectTransform()->sizeDelta().x, 10.0f);
  EXPECT_FALSE(field->placeholder()->gameObject()->activeSelf());
  // The input method owns the editing keys while it composes.
  Key(Key::Backspace);
  EXPECT_EQ(field->text(), "ab");
  TextInput::InjectComposition("", 0);
  TextInput::InjectText("한");
  rt.RunFrames(1);
  EXPECT_EQ(field->text(), "a한b");
  EXPECT_EQ(field->caretPosition(), 2);
  EXPECT_FALSE(underline->gameObject()->activeSelf());
}

TEST_F(TextFieldTest, EnterSubmitsAndTheBackKeyCancelsToThePreviousText) {
  std::vector<std::string> submitted;
  int cancels = 0;
  int backKeysSeen = 0;
  field->onSubmit.AddListener([&](const std::string& t) { submitted.push_back(t); });
  field->onCancel.AddListener([&] { ++cancels; });
  field->SetTextWithoutNotify("OLD");
  EXPECT_FALSE(field->placeholder()->gameObject()->activeSelf());

  Tap({0, 100});
  Type("ER");
  Key(Key::Return);
  EXPECT_EQ(submitted, (std::vector<std::string>{"OLDER"}));
  EXPECT_FALSE(field->isFocused());

  // Escape: back to the text of when the edit began, and the popup below does not see it.
  Tap({0, 100});
  Key(Key::Backspace);
  Key(Key::Backspace);
  Type("NEW");
  Input::InjectKey(Key::Escape, true);
  rt.RunFrames(1);
  if (Input::GetBackKeyDown()) ++backKeysSeen;
  Input::InjectKey(Key::Escape, false);
  rt.RunFrames(1);
  EXPECT_EQ(field->text(), "OLDER");
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(backKeysSeen, 0);
  EXPECT_FALSE(field->isFocused());
  // Not editing, the back key is the game's again.
  Input::InjectKey(Key::Escape, true);
  rt.RunFrames(1);
  EXPECT_TRUE(Input::GetBackKeyDown());
  Input::InjectKey(Key::Escape, false);
  rt.RunFrames(1);

  // A controller's back button cancels too.
  Tap({0, 100});
  Type("Z");
  Input::InjectGamepadButton(0, GamepadButton::Back, true);
  rt.RunFrames(1);
  EXPECT_EQ(field->text(), "OLDER");
  EXPECT_EQ(cancels, 2);
}

TEST_F(TextFieldTest, OneFieldEditsAtATimeAndHidingEndsTheEdit) {
  TextField* other = MakeField(root, "inpName", {0, 250});
  Tap({0, 100});
  Tap({0, 250});
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(other->isFocused());
  Type("x");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(other->text(), "x");
  other->gameObject()->SetActive(false);
  EXPECT_EQ(TextField::focused(), nullptr);
  EXPECT_FALSE(TextInput::active());
  // A field that may not be pressed does not take focus.
  field->SetInteractable(false);
  Tap({0, 100});
  EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace dm
