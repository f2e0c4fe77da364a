#pragma once
// One house ad on screen: a banner or medium rectangle, a full-screen interstitial with a
// countdown before its close button, or a rewarded "video" (the bus drives into its bay,
// made of tweens) that grants its reward when it has played to the end. Each ad is its own
// screen-space canvas above the game's UI and keeps running in real time while the game's
// time is stopped.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/AdsService.h"

namespace dm {
class Button;
class Image;
class Text;
}  // namespace dm

namespace dm::game::houseads {

struct HouseAdTiming {
  float closeDelay = 3.0f;    // seconds before an interstitial can be closed
  float videoSeconds = 6.0f;  // length of the rewarded video
};

class HouseAdView : public Component {
 public:
  enum class Kind { Banner, Interstitial, Rewarded };

  // Canvas sorting order of full-screen ads (banners one below), above every game view.
  static constexpr int kSortingOrder = 30000;

  // Builds the ad's widgets on a new object that survives scene loads, shown at once.
  static HouseAdView* Create(Kind kind, const HouseAdTiming& timing, AdSize size = AdSize::Banner(),
                             AdPosition position = AdPosition::Bottom);
  // The full-screen ad on screen, if any.
  static HouseAdView* ShowingFullScreen();

  std::function<void()> onClosed;
  std::function<void()> onRewardEarned;

  Kind kind() const { return kind_; }
  bool closable() const { return closable_; }
  bool rewardEarned() const { return rewardEarned_; }
  float elapsed() const { return elapsed_; }
  Button* closeButton() const { return closeButton_; }

  // Closes a full-screen ad that can be closed (the close button does this); destroys it.
  void Close();

  void Update() override;
  // An ad destroyed without closing (a scene change, the service tearing down) lets go of the
  // game all the same.
  void OnDestroy() override;

 private:
  void ReleaseIfShowing();
  void BuildBanner(AdSize size, AdPosition position);
  void BuildInterstitial();
  void BuildRewarded();
  void BuildCloseButton();
  void StartVideo();
  void FinishVideo();

  Kind kind_ = Kind::Banner;
  HouseAdTiming timing_;
  float elapsed_ = 0.0f;
  bool closable_ = false;
  bool rewardEarned_ = false;
  bool closed_ = false;
  Button* closeButton_ = nullptr;
  Text* countdown_ = nullptr;
  Image* progress_ = nullptr;
  GameObject* endCard_ = nullptr;
  GameObject* stamp_ = nullptr;
  GameObject* bus_ = nullptr;
  GameObject* coin_ = nullptr;
};

}  // namespace dm::game::houseads
