#pragma once
// Our own ad network: the desktop stands in for the phone's ads SDK with house ads for
// Draymarch, drawn by the game (HouseAdView). Loads complete after a short real-time delay,
// shows draw the ad, and every impression reports a paid event with nominal figures, so the
// game's ad flow and its analytics run exactly as on a phone.
//
// The setting "adsOff" switches the network off: every load fails ("ads are switched
// off") and nothing is ever drawn, while the game keeps asking as its rules say.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/AdsService.h"
#include "game/platform/houseads/HouseAdView.h"

namespace dm::game::houseads {

struct HouseAdsOptions {
  float loadSeconds = 0.5f;  // real time from a load request to its answer
  HouseAdTiming timing;
  // What one impression is reported to be worth, in micro-units of `currency`.
  std::int64_t bannerMicros = 300;
  std::int64_t rectangleMicros = 600;
  std::int64_t interstitialMicros = 2500;
  std::int64_t rewardedMicros = 8000;
  std::string currency = "USD";
  AdReward reward{"gold", 1.0};
};

class HouseAdsService : public AdsService {
 public:
  static constexpr const char* kAdapterClassName = "HouseAdsMediationAdapter";

  explicit HouseAdsService(HouseAdsOptions options = {});
  ~HouseAdsService() override;

  void Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) override;
  std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  std::unique_ptr<FullScreenAd> CreateInterstitial(const std::string& unitId) override;
  std::unique_ptr<FullScreenAd> CreateRewarded(const std::string& unitId) override;

  const HouseAdsOptions& options() const { return options_; }
  // True when the setting "adsOff" is on.
  static bool AdsOff();

  // Runs `task` after `seconds` of real time on the game thread (at the earliest next frame).
  void After(float seconds, std::function<void()> task);
  // The same, cancelled when `alive` has gone (the ad that asked was destroyed).
  void After(float seconds, std::weak_ptr<void> alive, std::function<void()> task);
  // Advances the timers; the clock component calls it every frame.
  void Tick(float unscaledDeltaTime);

 private:
  struct Timer {
    float left = 0.0f;
    std::weak_ptr<void> alive;
    bool guarded = false;  // false: runs even without an owner (the SDK's own start-up)
    std::function<void()> task;
  };
  void EnsureClock();

  HouseAdsOptions options_;
  std::vector<Timer> timers_;
  Ref<GameObject> clock_;
};

}  // namespace dm::game::houseads
