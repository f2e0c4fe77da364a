/*
 * Runs the popups without a window and notes what they ask of the world outside. SetUp starts the
 * app with pointer events and tweens but no drawing, adds a folder of generated click clips, and
 * then puts recording callbacks into the shared PopupSupport. A popup's request goes through that
 * object into `support`, where a test can read it or fire a stored reply. The fixture does not
 * install FakeAds: a test makes it current itself, with a bool that it owns, and TearDown drops it
 * again.
 */
#pragma once
// A headless lobby for the popups: the real templates, click clips that can be heard,
// a recording stand-in for the support kit and the ads, and helpers to press widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/AdsService.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/support/ViewTestFixture.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/popup/PopupSupport.h"

namespace dm::game::testing {

// What the support kit was asked for, in order ("facebook", "store:<package>", ...).
struct SupportRecorder {
  std::vector<std::string> calls;
  GameObject* rewardAnchor = nullptr;
  std::string rewardCatalogue;
  std::string rewardUuid;
  // The reward fields hold the latest request only. The reply is kept unanswered so that a test
  // can choose when and how to answer.
  PopupSupport::Reply rewardReply;
  // Empty until openMoreGames has run; calling it before that throws std::bad_function_call.
  std::function<void()> moreGamesClose;
  bool moreGamesAvailable = false;
  // Counted apart from `calls`, so refreshes do not disturb a comparison of the requests.
  int lobbyRefreshes = 0;

  // The callbacks capture `this`, so the recorder must stay at its address for as long as they are
  // installed.
  void Install() {
    PopupSupport& s = PopupSupport::Get();
    s.openFacebook = [this] { calls.push_back("facebook"); };
    s.openYoutube = [this] { calls.push_back("youtube"); };
    s.openStorePage = [this](const std::string& package) { calls.push_back("store:" + package); };
    s.openHelp = [this] { calls.push_back("help"); };
    s.share = [this](const std::string& title, const std::string& package) {
      calls.push_back("share:" + title + ":" + package);
    };
    s.openRewardCode = [this](GameObject* anchor, const std::string& catalogue, const std::string& uuid,
                              PopupSupport::Reply reply) {
      calls.push_back("reward");
      rewardAnchor = anchor;
      rewardCatalogue = catalogue;
      rewardUuid = uuid;
      rewardReply = std::move(reply);
    };
    // Reads the field at the time of the call, so a test may change it after Install.
    s.moreGamesAvailable = [this] { return moreGamesAvailable; };
    s.openMoreGames = [this](std::function<void()> onClose) {
      calls.push_back("moregames");
      moreGamesClose = std::move(onClose);
    };
    s.openDeveloperPage = [this] { calls.push_back("developer"); };
    s.refreshLobby = [this] { ++lobbyRefreshes; };
  }
};

// Ads whose rectangle records whether it is on screen.
struct FakeAds : AdsService {
  struct Banner : BannerAd {
    explicit Banner(bool* shown) : shown_(shown) {}
    // Reports success before returning, so a listener has to be set before LoadAd is called.
    void LoadAd() override {
      if (onAdLoaded) onAdLoaded();
    }
    void Show() override { *shown_ = true; }
    void Hide() override { *shown_ = false; }
    void Destroy() override { *shown_ = false; }
    bool IsShown() const override { return *shown_; }
    const std::string& unitId() const override { return unit_; }
    std::string MediationAdapterClassName() const override { return "fake"; }
    bool* shown_;
    std::string unit_ = "fake";
  };
  // Never counts as loaded and reports nothing back, so callers see the case of no full-screen ad
  // being ready.
  struct FullScreen : FullScreenAd {
    void LoadAd() override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}
    const std::string& unitId() const override { return unit_; }
    std::string MediationAdapterClassName() const override { return "fake"; }
    std::string unit_ = "fake";
  };

  explicit FakeAds(bool* middleShown) : middleShown_(middleShown) {}
  // Answers at once with an empty adapter list. `done` is called without a check, so it must not
  // be empty.
  void Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) override { done({}); }
  std::unique_ptr<BannerAd> CreateBanner(const std::string&, AdSize size, AdPosition) override {
    static bool bannerShown = false;
    // The middle rectangle is recognised by its height alone. Banners of any other height share
    // one static flag, so they never touch the one the test watches.
    const bool middle = size.height == AdSize::MediumRectangle().height;
    return std::make_unique<Banner>(middle ? middleShown_ : &bannerShown);
  }
  std::unique_ptr<FullScreenAd> CreateInterstitial(const std::string&) override {
    return std::make_unique<FullScreen>();
  }
  std::unique_ptr<FullScreenAd> CreateRewarded(const std::string&) override { return std::make_unique<FullScreen>(); }
  // Not owned: the bool must outlive this object and the banners made from it.
  bool* middleShown_;
};

class PopupTest : public ViewTest {
 protected:
  void SetUp() override {
    // Calls GameTest directly rather than ViewTest; TearDown does the same, so the two stay a
    // matched pair.
    GameTest::SetUp();
    Input::Reset();
    app::SetUp(rt_, {app::kPointerEvents | app::kTweens});
    const std::filesystem::path clips = dataDir_ / "clips";
    for (const char* clip : {"Sn5", "Sn6"}) WriteClip(clips / "Sounds/SFX" / (std::string(clip) + ".wav"));
    Resources::AddRoot(clips.string());
    // Needed after the clips are written and their root added, so that the new files are found.
    Resources::Refresh();
    // Reset comes first, because after Install it would wipe the recording callbacks.
    PopupSupport::Reset();
    support.Install();
    Time::SetTimeScale(1.0f);
  }
  void TearDown() override {
    // Removes the callbacks that point into `support` before the fixture, and the recorder with
    // it, is destroyed.
    PopupSupport::Reset();
    AdsService::SetCurrent(nullptr);
    Application::ClearQuitRequest();
    Input::Reset();
    Time::SetTimeScale(1.0f);
    GameTest::TearDown();
  }



  // Which of the two click sounds are playing now.
  bool Playing(const char* clip) { return AudioManager::Instance()->IsPlayingSFX(clip); }
  // Called between presses, this makes sure that Playing reports a new click and not the tail of
  // the last one.
  void Silence() { AudioManager::Instance()->StopSFXAll(); }

  SupportRecorder support;
};

}  // namespace dm::game::testing
