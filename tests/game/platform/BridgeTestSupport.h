/*
 * Each test swaps both ends of the bridge for recorders. What the bridge sends to the host lands
 * in hostCalls, and what it shows or refreshes on a view lands in one static log shared by the
 * probes. A test acts through `bridge` or Open, then reads back with Count, LastOptions and
 * Toasts. The log, the component registry and the view bindings outlive a single fixture, so SetUp
 * and TearDown both clear the log and TearDown registers the game's own components again.
 */
#pragma once
// A bridge under test: a host that records every "recv", probe views standing in for the
// screens the bridge shows and refreshes, and helpers to read what they were given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/services/HostApplication.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIComponents.h"
#include "game/GameComponents.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/BridgeViews.h"
#include "game/support/GameTestFixture.h"
#include "game/ui/UIManager.h"

namespace dm::game::testing {

// One record for the three recv overloads: an overload fills its own field and leaves the others
// empty. recv(7, 1, 2, 3) gives type 7 and numbers {1, 2, 3}, with empty text and bytes.
struct HostCall {
  int type = 0;
  std::vector<int> numbers;
  std::string text;
  std::vector<std::uint8_t> bytes;
};

class RecordingHost : public HostApplication {
 public:
  // The list is borrowed, not owned, so it must outlive the host. BridgeTest passes its own member
  // and replaces the host in TearDown, while that member still exists.
  explicit RecordingHost(std::vector<HostCall>* calls) : calls_(calls) {}
  void recv(int type, int n1, int n2, int n3) override { calls_->push_back({type, {n1, n2, n3}, "", {}}); }
  void recv(int type, const std::vector<std::uint8_t>& data) override { calls_->push_back({type, {}, "", data}); }
  void recv(int type, const std::string& data) override { calls_->push_back({type, {}, data, {}}); }

 private:
  std::vector<HostCall>* calls_;
};

// Stands in for a screen: remembers each Initialize and each bound refresh.
class BridgeProbe : public ViewBase {
  DM_COMPONENT(BridgeProbe)

 public:
  struct Event {
    std::string view;
    std::string what;  // "Initialize" or the refresh method
    Options options;
  };
  // A static inside the function gives the probes one list in order of arrival. It keeps its
  // entries until someone clears it.
  static std::vector<Event>& log() {
    static std::vector<Event> events;
    return events;
  }
  void Initialize(const Options& options) override { log().push_back({viewName(), "Initialize", options}); }
};

class BridgeTest : public GameTest {
 protected:
  // Each name serves as prefab file name and as root object name, so a view bound in kRefreshes
  // needs its entry here too.
  static constexpr const char* kProbeViews[] = {"MainView", "GameResultPopup", "GameCenterPopup", "MessagePopup",
                                                "RewardPopup", "MultiMatchPopup"};
  static constexpr const char* kRefreshes[][2] = {
      {"MainView", "Refresh"},
      {"MainView", "Refresh_ItemList"},
      {"GameResultPopup", "Refresh_Gold"},
      {"GameResultPopup", "Refresh_RewardBtns"},
      {"GameResultPopup", "Refresh_GetReward"},
      {"GameResultPopup", "Refresh_Multi"},
      {"GameCenterPopup", "Refresh"}};

  void SetUp() override {
    GameTest::SetUp();
    RegisterUIComponents();
    // The registration lasts beyond one test, so only the first SetUp in a process makes it.
    if (!ComponentRegistry::Has("BridgeProbe")) ComponentRegistry::Register<BridgeProbe>();
    for (const char* view : kProbeViews) {
      WriteAsset(std::string("UI/") + view + ".prefab",
                 std::string(R"({"name":")") + view + R"(","components":[{"type":"BridgeProbe"}]})");
    }
    Resources::AddRoot((dataDir_ / "assets").string());
    Resources::Refresh();
    for (const auto& refresh : kRefreshes) {
      // Copied into the lambda by value, since the binding is called long after this loop variable
      // is gone.
      const std::string method = refresh[1];
      BridgeViews::Set(refresh[0], method,
                       [method](ViewBase& v) { BridgeProbe::log().push_back({v.viewName(), method, {}}); });
    }
    BridgeProbe::log().clear();
    HostApplication::SetCurrent(std::make_unique<RecordingHost>(&hostCalls));
    bridge = AdaptManager::Instance();
  }
  void TearDown() override {
    HostApplication::SetCurrent(nullptr);
    // Back to the real screens' bindings for the tests that follow.
    BridgeViews::Clear();
    RegisterGameComponents();
    BridgeProbe::log().clear();
    GameTest::TearDown();
  }

  void WriteAsset(const std::string& rel, const std::string& text) const {
    const std::filesystem::path file = dataDir_ / "assets" / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  static void Open(const std::string& view, const Options& options = {}) {
    UIManager::Instance()->Show(view, options);
  }

  // Both names must match exactly; ?: binds looser than &&, so the whole pair of comparisons is
  // its condition.
  static int Count(const std::string& view, const std::string& what) {
    int n = 0;
    for (const auto& e : BridgeProbe::log()) n += e.view == view && e.what == what ? 1 : 0;
    return n;
  }
  // The options of the last Initialize of a view (empty options when none).
  static Options LastOptions(const std::string& view) {
    const auto& log = BridgeProbe::log();
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
      if (it->view == view && it->what == "Initialize") return it->options;
    }
    return {};
  }
  // Keeps the order of sending. A toast sent through the numbers or bytes overload would show up
  // as an empty string.
  std::vector<std::string> Toasts() const {
    std::vector<std::string> texts;
    for (const HostCall& c : hostCalls) {
      if (c.type == static_cast<int>(SENDTYPE::TOAST)) texts.push_back(c.text);
    }
    return texts;
  }

  std::vector<HostCall> hostCalls;
  AdaptManager* bridge = nullptr;
};

}  // namespace dm::game::testing
