#pragma once
// Ads: the medium rectangle shown in popups, the interstitial, the rewarded video and the
// (never shown) standard banner, over the platform's ads service (on the desktop our own
// house ads). When ads are shown is MainManager's decision; this carries it out, reports
// every paid impression to analytics, and raises ADS_READY and ADS_REWARD through the hooks
// the bridge sets.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoSingleton.h"
#include "engine/services/AdsService.h"

namespace dm {
class Settings;
}

namespace dm::game {

class AdmobManager : public MonoSingleton<AdmobManager> {
 public:
  enum class ATTrackingManagerAuthorization {
    ATTrackingManagerAuthorizationStatusNotDetermined = 0,
    ATTrackingManagerAuthorizationStatusRestricted = 1,
    ATTrackingManagerAuthorizationStatusDenied = 2,
    ATTrackingManagerAuthorizationStatusAuthorized = 3,
  };

  // Unit ids (publisher account, "/", ten-digit unit number) are settings of the ads
  // project: "adUnitBanner", "adUnitMiddle", "adUnitInterstitial" and "adUnitRewarded".
  // These are their defaults, the units of our house-ad network.
  static constexpr const char* kDefaultBannerUnitId = "draymarch-house/1000000001";
  static constexpr const char* kDefaultMiddleUnitId = "draymarch-house/1000000002";
  static constexpr const char* kDefaultInterUnitId = "draymarch-house/1000000003";
  static constexpr const char* kDefaultRewardUnitId = "draymarch-house/1000000004";
  static std::string ADMOB_BANNER_UNIT_ID();
  static std::string ADMOB_MIDDLE_UNIT_ID();
  static std::string ADMOB_INTER_UNIT_ID();
  static std::string ADMOB_REWARD_UNIT_ID();
  // Declares the four unit-id settings (for --help and type checks).
  static void DeclareSettings(Settings& settings);
  // Game time between a rewarded video's load and ADS_READY.
  static constexpr float kRewardReadyDelay = 1.0f;

  bool isRewardReady = false;  // cleared by showRewardAd; nothing sets it

  void initAdmob();
  void requestIDFA() { initAdmob(); }
  void callbackIDFA(const std::string& data);
  void OnIDFAComplete(ATTrackingManagerAuthorization) { initAdmob(); }

  void createBannerAd(AdSize size, AdPosition position, const std::string& unitId);
  void createMiddleAd(AdSize size, AdPosition position, const std::string& unitId);
  void createFullAd(const std::string& unitId);
  void createRewardAd(const std::string& unitId);
  void loadRewardedVideoAd();

  void bannerOnlyView(bool isVisible);
  void middleOnlyView(bool isVisible);
  void fullOnlyView();
  void admobsView(bool bBanner, bool bMiddle, bool bFull);
  void showRewardAd();
  void destroy();

  // Hooks of the bridge: ADS_READY (a rewarded video can be shown) and ADS_REWARD.
  std::function<void()> onAdsReady;
  std::function<void()> onAdsReward;

  // What the game asked for and what the ads did (for tests and the debug overlay).
  int fullAdsShown() const { return fullAdsShown_; }  // fullOnlyView calls
  int rewardAdsShown() const { return rewardAdsShown_; }  // showRewardAd calls
  bool interAdReady() const { return bInterAdReady; }
  bool middleLoaded() const { return mbMiddleLoaded; }
  int requestCount() const { return mRequestCount; }
  bool hasMiddle() const { return mMiddleView != nullptr; }
  bool hasInterstitial() const { return mFullView != nullptr; }
  bool hasRewardedVideo() const { return mRewardedVideoAd != nullptr; }
  bool rewardedVideoLoaded() const { return mRewardedVideoAd != nullptr && mRewardedVideoAd->IsLoaded(); }
  int initialisations() const { return initialisations_; }

  void Update() override;
  void OnDestroy() override;

 private:
  AdsService& Ads();
  void OnInitComplete(const std::vector<AdapterStatus>& statuses);
  void CreateBannerView(bool middle);
  void LoadInterstitial();
  void OnInterAdLoaded() { bInterAdReady = true; }
  void OnInterAdFailedToLoad(const std::string& error);
  void OnInterAdClosed();
  void OnRewardLoaded();
  void OnRewardClosed();
  void SendPaidEvent(const AdValue& value, const std::string& unitId, const std::string& network);
  void Write(const std::string& text) const;
  // Keeps a replaced ad until the next frame: its own event may be what replaced it.
  template <class T>
  void Retire(std::unique_ptr<T>& ad) {
    if (ad) retired_.push_back(std::shared_ptr<void>(ad.release(), [](void* p) { delete static_cast<T*>(p); }));
  }

  std::unique_ptr<BannerAd> mBannerView;
  AdSize mBannerSize = AdSize::Banner();
  AdPosition mBannerGravity = AdPosition::Bottom;
  std::string mBannerAdmobUnitId = kDefaultBannerUnitId;
  int mRequestCount = 0;
  bool mbMiddleLoaded = false;
  std::unique_ptr<BannerAd> mMiddleView;
  AdSize mMiddleSize = AdSize::MediumRectangle();
  AdPosition mMiddleGravity = AdPosition::TopLeft;
  std::string mMiddleAdmobUnitId = kDefaultMiddleUnitId;
  bool bInterAdReady = false;
  std::unique_ptr<FullScreenAd> mFullView;
  std::string mFullAdmobUnitId = kDefaultInterUnitId;
  bool bRewardDone = false;
  std::unique_ptr<FullScreenAd> mRewardedVideoAd;
  std::string mRewardAdmobUnitId = kDefaultRewardUnitId;

  std::vector<float> rewardReadyWaits_;  // game time left before each ADS_READY
  std::vector<std::shared_ptr<void>> retired_;
  int fullAdsShown_ = 0;
  int rewardAdsShown_ = 0;
  int initialisations_ = 0;
};

}  // namespace dm::game
