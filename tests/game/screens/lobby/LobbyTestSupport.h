/*
 * Gives lobby tests a running engine and short ways to look at the lobby and press its parts.
 * SetUp resets screen and input, starts the engine parts, writes the probe prefabs and only then
 * refreshes the resources so that they are found. A test usually sets the player's progress, calls
 * ShowLobby and then uses the lookups, most of which need the lobby to be on screen. Popups opened
 * on the way end up in the shared PopupProbe log, which ShowCount and LastOptions read.
 */
#pragma once
// The lobby with its real template on an empty data folder. The popups it opens are stood in
// for by probe views that remember their options; the game scene is the real one, so a stage
// button's press can be followed into the built stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameViewTestSupport.h"
#include "game/stage/MetaInfo.h"
#include "game/support/GameTestFixture.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/lobby/MainView.h"
#include "game/ui/screens/lobby/ScrollItem.h"
#include "game/ui/screens/lobby/ScrollList.h"

namespace dm::game::testing {

class LobbyTest : public GameTest {
 protected:
  // Seconds per frame, so 50 frames make one second of game time.
  static constexpr float kFrame = 0.02f;

  void SetUp() override {
    GameTest::SetUp();
    Screen::Reset();
    Input::Reset();
    app::SetUp(rt_, {app::kInput | app::kPointerEvents | app::kPhysics | app::kTweens | app::kAudio});
    // The registry outlives a single test, so the probe is registered by the first one only.
    if (!ComponentRegistry::Has("PopupProbe")) ComponentRegistry::Register<PopupProbe>();
    // Popups found under "UI/" win over the real ones under "UI/Popup/".
    for (const char* popup : {"ExitGamePopup", "ShopPopup", "GaragePopup", "GameOptionPopup", "GameCenterPopup"}) {
      WriteAsset(std::string("UI/") + popup + ".prefab",
                 std::string(R"({"name":")") + popup + R"(","components":[{"type":"PopupProbe"}]})");
    }
    // The files must be on disk before the root is added and refreshed; a prefab written later
    // needs another Refresh.
    Resources::AddRoot((dataDir_ / "assets").string());
    Resources::Refresh();
    PopupProbe::log().clear();
    MetaInfo::debugRecord = false;
    MetaInfo::debugStageOpen = false;
    Time::SetTimeScale(1.0f);
  }
  void TearDown() override {
    // The log, the debug flags, the layer matrix and the time scale are static. They are put back
    // here so that tests after this one start from the defaults.
    PopupProbe::log().clear();
    MetaInfo::debugRecord = false;
    MetaInfo::debugStageOpen = false;
    Input::Reset();
    Physics::ResetLayerCollisionMatrix();
    Time::SetTimeScale(1.0f);
    GameTest::TearDown();
  }

  // Writes below this test's own data folder, creating the folders on the way and replacing a file
  // of the same name.
  void WriteAsset(const std::string& rel, const std::string& text) const {
    const std::filesystem::path file = dataDir_ / "assets" / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  void Frames(int n) { rt_.RunFrames(n, kFrame); }

  // Progress of a player who cleared stages 1 .. stars.size() with these stars.
  static void SetCleared(const std::vector<int>& stars) { MainManager::Instance()->GetUserInfo().starList = stars; }
  // Three stars for each stage; a count of 0 gives an empty list, a player who has cleared
  // nothing.
  static void SetCleared(int count) { SetCleared(std::vector<int>(static_cast<size_t>(count), 3)); }

  MainView* ShowLobby() {
    auto* view = UIManager::Instance()->Show<MainView>();
    Frames(2);  // the stage list lays out its pages when it starts
    return view;
  }
  // Null while there is no lobby view. Page() uses the result unchecked, so call ShowLobby first.
  ScrollList* List() const {
    auto* view = UIManager::Instance()->GetView<MainView>();
    return view != nullptr ? view->scrollList() : nullptr;
  }
  // Searches only the pages that are active now, so null means the page is not laid out at the
  // moment, not that it does not exist.
  ScrollItem* Page(int index) const {
    for (ScrollItem* page : List()->ActivePages()) {
      if (page->GetIndex() == index) return page;
    }
    return nullptr;
  }
  // The slot is the child's position in the page, counted from 0 on each page; it is not the stage
  // number.
  static Transform* StageButton(ScrollItem* page, int slot) { return page->transform()->GetChild(slot); }
  // An Image without a sprite gives "", but the widget must have an Image.
  static std::string SpriteName(Transform* widget) {
    const auto& sprite = widget->gameObject()->GetComponent<Image>()->sprite();
    return sprite != nullptr ? sprite->name() : "";
  }
  // Relies on the button's first child carrying the text.
  static Text* Label(Transform* button) { return button->GetChild(0)->gameObject()->GetComponent<Text>(); }
  // Null if the name is not found at any depth or the object has no Button; the lobby itself must
  // be shown.
  static Button* ButtonNamed(const char* name) {
    Transform* t = UIManager::Instance()->GetView<MainView>()->transform()->FindDeep(name);
    return t != nullptr ? t->gameObject()->GetComponent<Button>() : nullptr;
  }
  static Text* TextNamed(const char* name) {
    Transform* t = UIManager::Instance()->GetView<MainView>()->transform()->FindDeep(name);
    return t != nullptr ? t->gameObject()->GetComponent<Text>() : nullptr;
  }
  // Press and release fall into separate frames. Both within one frame could cancel out before the
  // game looks at the key.
  void TapKey(Key key) {
    Input::InjectKey(key, true);
    Frames(1);
    Input::InjectKey(key, false);
    Frames(1);
  }
  static int ShowCount(const std::string& popup) {
    int count = 0;
    for (const auto& shown : PopupProbe::log()) count += shown.view == popup ? 1 : 0;
    return count;
  }
  // The most recent showing wins, and null means there was none. The pointer leads into the shared
  // log, so read it before the log is cleared or another popup is shown.
  static const Options* LastOptions(const std::string& popup) {
    const Options* last = nullptr;
    for (const auto& shown : PopupProbe::log()) {
      if (shown.view == popup) last = &shown.options;
    }
    return last;
  }
};

}  // namespace dm::game::testing
