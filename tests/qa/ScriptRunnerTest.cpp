// The QA script player: parse errors name their line, presses go through the real pointer
// routing, and failures stop the script at the line that failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Startup.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "game/support/GameTestFixture.h"
#include "qa/ScriptRunner.h"
#include "game/ui/UIManager.h"
#include "game/ui/ViewBase.h"

namespace dm::game {
namespace {

// Parses small QA scripts and plays them against a test view, checking error texts, exit codes and
// the input they produce. ParseScript turns text into numbered lines, a ScriptRunner added as a
// system takes them through Load, and each frame of the runtime then advances the script until
// finished() holds. The view is built from a JSON template that the fixture writes to disk, and
// UIManager shows it by name. Tests that only need the outcome go through Play, while those that
// watch pointers or keys tick the runtime themselves.
class ScriptTestView : public ViewBase {
  DM_COMPONENT(ScriptTestView)
};

// The two widgets named btnGo are told apart by index in child order: 0 is the right one, at x
// 300, and 1 the left one, at x -300. Only the first has the GO label. The labels are no raycast
// targets, so a press on GO reaches the button beneath it.
constexpr const char* kViewTemplate = R"({"name": "ScriptTestView", "components": [
  {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  {"type": "ScriptTestView"}],
 "children": [
  {"name": "lblTitle", "position": [0, 250, 0], "components": [
    {"type": "RectTransform", "sizeDelta": [400, 60]}, {"type": "Text", "text": "Hello", "raycastTarget": false}]},
  {"name": "btnGo", "position": [300, -150, 0], "components": [
    {"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"}, {"type": "Button"}],
   "children": [{"name": "lblGo", "components": [
    {"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Text", "text": "GO", "raycastTarget": false}]}]},
  {"name": "btnGo", "position": [-300, -150, 0], "components": [
    {"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"}, {"type": "Button"}]},
  {"name": "btnLocked", "position": [0, 0, 0], "components": [
    {"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"}, {"type": "Button", "interactable": false}]},
  {"name": "objHidden", "active": false, "components": [{"type": "RectTransform"}]}
 ]})";

class ScriptRunnerTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    app::SetUp(rt_, {app::kInput | app::kPointerEvents});
    // The template names this type as a string, so it must be registered before the view is
    // created.
    ComponentRegistry::Register<ScriptTestView>();
    root_ = dataDir_ / "res";
    std::filesystem::create_directories(root_ / "UI/Popup");
    // The file name has to match the name given to Show, and the folder is added as a resource
    // root just below so that it can be found there.
    std::ofstream(root_ / "UI/Popup/ScriptTestView.prefab") << kViewTemplate;
    Resources::AddRoot(root_.string());
    Input::Reset();
  }
  void TearDown() override {
    Input::Reset();
    GameTest::TearDown();
  }

  ViewBase* ShowTestView() { return UIManager::Instance()->Show("ScriptTestView"); }

  // Needs the test view on top and an index of 0 or 1.
  Button* ButtonAt(int index) {
    return ScriptRunner::FindUnderTopView("btnGo", index, false)->GetComponent<Button>();
  }

  // Plays `source` to its end (or for `maxSeconds`); the runner's exit code.
  int Play(const std::string& source, float maxSeconds = 10.0f) {
    const ParsedScript parsed = ParseScript(source);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    // One runner serves all calls in a test; adding a new system each time would leave the earlier
    // ones in the runtime.
    if (runner_ == nullptr) runner_ = rt_.AddSystem<ScriptRunner>();
    runner_->Load(parsed.lines);
    rt_.RunUntil([&] { return runner_->finished(); }, maxSeconds);
    EXPECT_TRUE(runner_->finished());
    return runner_->exitCode();
  }

  std::filesystem::path root_;
  ScriptRunner* runner_ = nullptr;
};

TEST(ScriptParse, ReportsTheFirstBadLineWithItsNumber) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"# comment\n\nwait 1\njump 3\n", "line 4: unknown verb \"jump\""},
      {"wait soon\n", "line 1: wait: \"soon\" is not a number of seconds"},
      {"wait -1\n", "line 1: wait: \"-1\" is not a number of seconds"},
      {"wait 1\n  \nkey NoSuchKey\n", "line 3: key: unknown key \"NoSuchKey\""},
      {"press\n", "line 1: usage: press NAME [INDEX]"},
      {"press btn x\n", "line 1: press: \"x\" is not an index"},
      {"expect-active btn maybe\n", "line 1: expect-active: \"maybe\" is neither true nor false"},
      {"drag w 1 2\n", "line 1: usage: drag NAME DX DY SECONDS"},
      {"hold\n", "line 1: usage: hold NAME [NAME ...] [SECONDS]"},
      {"hold X Nope 2\n", "line 1: hold: unknown key \"Nope\""},
      {"release X Nope\n", "line 1: release: unknown key \"Nope\""},
      {"\n\n\nwait-view Lobby\n", "line 4: usage: wait-view NAME SECONDS"},
      {"type\n", "line 1: usage: type TEXT"},
      {"compose\n", "line 1: usage: compose TEXT"},
  };
  for (const Case& c : cases) {
    const ParsedScript parsed = ParseScript(c.source);
    EXPECT_EQ(parsed.error, c.error) << c.source;
    // A bad line discards the whole script, including good lines before it such as "wait 1" in the
    // first case.
    EXPECT_TRUE(parsed.lines.empty());
  }
}

TEST(ScriptParse, ReadsEveryVerbAndKeepsLineNumbers) {
  const ParsedScript parsed = ParseScript(
      "wait 0.5\n# skip\nwait-view GameView 5\npress btnGo 1\npress-label Start the game\ndrag pad -10 20 0.5\n"
      "key Escape\nhold x 2\nexpect-view GameView\nexpect-text lblTitle \"Two  words\"\n"
      "expect-active btnPause false\nscreenshot out.png\nautopilot 3\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(parsed.lines.size(), 12u);
  EXPECT_EQ(parsed.lines[1].lineNumber, 3);
  EXPECT_EQ(parsed.lines[2].index, 1);
  // The label is the rest of the line, so it may contain spaces without quotes.
  EXPECT_EQ(parsed.lines[3].name, "Start the game");
  EXPECT_EQ(parsed.lines[4].delta, glm::vec2(-10.0f, 20.0f));
  // Key names ignore case, and a number at the end of hold is its duration, not another key.
  EXPECT_EQ(parsed.lines[6].keys, std::vector<Key>{Key::X});
  EXPECT_FLOAT_EQ(parsed.lines[6].seconds, 2.0f);
  // The quotes are dropped, but the two spaces between them are kept.
  EXPECT_EQ(parsed.lines[8].text, "Two  words");
  EXPECT_FALSE(parsed.lines[9].flag);
}

TEST_F(ScriptRunnerTest, PressClicksTheRealButtonByNameIndexAndLabel) {
  ASSERT_NE(ShowTestView(), nullptr);
  rt_.RunFrames(2);
  int clicks[2] = {0, 0};
  ButtonAt(0)->onClick.AddListener([&] { ++clicks[0]; });
  ButtonAt(1)->onClick.AddListener([&] { ++clicks[1]; });
  EXPECT_EQ(Play("press btnGo 1\npress-label GO\npress btnGo\nexpect-text lblTitle Hello\n"
                 "expect-active objHidden false\nexpect-active btnGo true\nexpect-view ScriptTestView\n"),
            0)
      << runner_->failure();
  // Button 0 is clicked twice, once through its label and once by name with the index left out,
  // which means 0. Button 1 gets the single press with index 1.
  EXPECT_EQ(clicks[0], 2);
  EXPECT_EQ(clicks[1], 1);
}

TEST_F(ScriptRunnerTest, FailingLinesStopTheScriptWithTheirNumber) {
  ASSERT_NE(ShowTestView(), nullptr);
  rt_.RunFrames(2);
  struct Case {
    const char* source;
    const char* failure;
  };
  // The index in the messages starts at 0 and is shown even when the script gave none. A press
  // does not find an inactive widget, whereas expect-active does and can report its state.
  const Case cases[] = {
      {"wait 0.1\npress btnLocked\n", "script: line 2: \"btnLocked\" is not interactable"},
      {"press btnGo 2\n", "script: line 1: no active widget \"btnGo\" #2 under the top view"},
      {"press objHidden\n", "script: line 1: no active widget \"objHidden\" #0 under the top view"},
      {"\nexpect-text lblTitle Bye\n", "script: line 2: \"lblTitle\" shows \"Hello\", expected \"Bye\""},
      {"expect-active objHidden true\n", "script: line 1: \"objHidden\" is inactive"},
      {"expect-view GameView\n", "script: line 1: expected view \"GameView\" on top, found \"ScriptTestView\""},
      {"autopilot 5\n", "script: line 1: autopilot: no game was started"},
      {"screenshot shot.png\n", "script: line 1: screenshot needs a window: nothing is drawn with --headless"},
      {"type CODE\n", "script: line 1: no text field is being edited"},
  };
  for (const Case& c : cases) {
    // The same runner plays every case, so Load must also clear the failure and the exit code left
    // by the case before.
    EXPECT_EQ(Play(c.source), 1) << c.source;
    EXPECT_EQ(runner_->failure(), c.failure);
  }
}

TEST_F(ScriptRunnerTest, WaitViewTimesOutAfterItsSecondsAndWaitTakesItsTime) {
  ASSERT_NE(ShowTestView(), nullptr);
  EXPECT_EQ(Play("wait-view ScriptTestView 1\nwait 0.5\nwait-view GameView 1.5\nwait 3\n"), 1);
  EXPECT_EQ(runner_->failure(), "script: line 3: view \"GameView\" not on top after 1.5 s (top: \"ScriptTestView\")");
  // The first wait-view passes at once, then 0.5 s of waiting and the 1.5 s timeout make 2 s. Had
  // the script gone on to "wait 3", the clock would show about 5 s.
  EXPECT_NEAR(Time::unscaledTime(), 2.0, 0.1);
}

TEST_F(ScriptRunnerTest, DragMovesAPointerStraightFromTheWidgetByReferenceUnits) {
  ASSERT_NE(ShowTestView(), nullptr);
  rt_.RunFrames(2);
  ParsedScript parsed = ParseScript("drag btnGo -100 50 0.5\n");
  ASSERT_TRUE(parsed.ok());
  // Play would only show the end result; here the pointer has to be sampled after every tick.
  auto* runner = rt_.AddSystem<ScriptRunner>();
  runner->Load(parsed.lines);
  const glm::vec2 start = *ScriptRunner::ScreenCentre(ScriptRunner::FindUnderTopView("btnGo", 0, false));
  std::vector<glm::vec2> seen;
  for (int frame = 0; frame < 120 && !runner->finished(); ++frame) {
    rt_.Tick(1.0f / 60.0f);
    for (const Pointer& p : Input::Pointers()) seen.push_back(p.position);
  }
  EXPECT_EQ(runner->exitCode(), 0);
  // Half a second at 60 frames a second gives about 30 samples, so 20 leaves room for the frames
  // at either end.
  ASSERT_GT(seen.size(), 20u);
  EXPECT_NEAR(seen.front().x, start.x, 0.01f);
  EXPECT_NEAR(seen.front().y, start.y, 0.01f);
  // Headless windows are 1280 x 720, the reference size: one unit is one pixel.
  EXPECT_NEAR(seen.back().x, start.x - 100.0f, 0.01f);
  EXPECT_NEAR(seen.back().y, start.y + 50.0f, 0.01f);
  const glm::vec2 mid = seen[seen.size() / 2];
  // The drag goes 50 up for every 100 to the left, so at any point dy is -0.5 times dx: at dx -50,
  // dy is 25.
  EXPECT_NEAR((mid.x - start.x) * -0.5f, mid.y - start.y, 0.5f);  // on the straight line
}

TEST_F(ScriptRunnerTest, HoldTakesSeveralKeysAndReleaseLetsGoOfThemByNameOrAll) {
  // Accelerate and steer right together, then left for a timed half second, let go of the
  // wheel, and at last of everything; a key still down at the end is let go as well.
  ParsedScript parsed = ParseScript(
      "hold X Right\nwait 0.5\nrelease Right\nhold Left 0.5\nwait 0.25\nrelease\nhold Z\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  auto* runner = rt_.AddSystem<ScriptRunner>();
  runner->Load(parsed.lines);
  int x = 0, right = 0, left = 0, both = 0, leftWithX = 0;
  for (int frame = 0; frame < 240 && !runner->finished(); ++frame) {
    rt_.Tick(1.0f / 60.0f);
    // GetKey adds 1 for each frame the key is down, so these sums are durations in frames.
    x += Input::GetKey(Key::X);
    right += Input::GetKey(Key::RightArrow);
    left += Input::GetKey(Key::LeftArrow);
    both += Input::GetKey(Key::X) && Input::GetKey(Key::RightArrow);
    leftWithX += Input::GetKey(Key::X) && Input::GetKey(Key::LeftArrow);
  }
  rt_.RunFrames(2);
  EXPECT_EQ(runner->exitCode(), 0);
  EXPECT_NEAR(right, 30, 2);
  // Equal counts mean that X was down in every frame in which Right was; the same holds for Left
  // below.
  EXPECT_EQ(both, right);
  EXPECT_NEAR(left, 30, 2);
  EXPECT_EQ(leftWithX, left);
  // X stays down through the 0.5 s wait, the timed hold of Left and the 0.25 s wait: 30 + 30 + 15
  // frames at 60 a second.
  EXPECT_NEAR(x, 30 + 30 + 15, 3);
  // Z was never released by the script, so finding it up shows that the runner lets go of held
  // keys when it ends.
  for (const Key key : {Key::X, Key::RightArrow, Key::LeftArrow, Key::Z}) EXPECT_FALSE(Input::GetKey(key));
}

TEST_F(ScriptRunnerTest, KeyTapsForOneFrameAndHoldKeepsTheKeyDown) {
  ParsedScript parsed = ParseScript("key Z\nhold X 0.5\n");
  ASSERT_TRUE(parsed.ok());
  auto* runner = rt_.AddSystem<ScriptRunner>();
  runner->Load(parsed.lines);
  int zDownFrames = 0, zHeldFrames = 0, xHeldFrames = 0;
  for (int frame = 0; frame < 120 && !runner->finished(); ++frame) {
    rt_.Tick(1.0f / 60.0f);
    zDownFrames += Input::GetKeyDown(Key::Z);
    zHeldFrames += Input::GetKey(Key::Z);
    xHeldFrames += Input::GetKey(Key::X);
  }
  rt_.RunFrames(2);
  EXPECT_EQ(runner->exitCode(), 0);
  EXPECT_EQ(zDownFrames, 1);
  // Together with the count above, this shows that Z is down only in the frame in which it was
  // pressed.
  EXPECT_EQ(zHeldFrames, 1);
  // 0.5 s at 60 frames a second is 30 frames, give or take the ones where the key goes down and
  // up.
  EXPECT_NEAR(xHeldFrames, 30, 2);
  EXPECT_FALSE(Input::GetKey(Key::X));
}

}  // namespace
}  // namespace dm::game
