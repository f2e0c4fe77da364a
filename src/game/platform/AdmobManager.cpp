/*
 * Creates, loads, shows and replaces the game's ads through the current AdsService and passes
 * their events on. Once the service has initialised, the rectangle, the interstitial and, if there
 * is none yet, the rewarded video are created; the standard banner waits for a call to
 * createBannerAd. Ad callbacks that act on the manager hold a Ref and check it for null, so an
 * event arriving after the manager has gone does nothing. A replaced ad moves to a retired list
 * that Update empties, and Update also counts down the wait between a rewarded video's load and
 * onAdsReady.
 */
#include "game/platform/AdmobManager.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/houseads/HouseAdsService.h"

namespace dm::game {

void AdmobManager::Write(const std::string& text) const { Log::Info("AdmobManager - " + text); }

namespace {
// A unit id from its setting; an empty or unset one keeps the house network's unit.
std::string UnitId(const char* key, const char* fallback) {
  const std::string id = Settings::Get().GetString(key);
  return id.empty() ? fallback : id;
}
}  // namespace

std::string AdmobManager::ADMOB_BANNER_UNIT_ID() { return UnitId("adUnitBanner", kDefaultBannerUnitId); }
std::string AdmobManager::ADMOB_MIDDLE_UNIT_ID() { return UnitId("adUnitMiddle", kDefaultMiddleUnitId); }
std::string AdmobManager::ADMOB_INTER_UNIT_ID() { return UnitId("adUnitInterstitial", kDefaultInterUnitId); }
std::string AdmobManager::ADMOB_REWARD_UNIT_ID() { return UnitId("adUnitRewarded", kDefaultRewardUnitId); }

void AdmobManager::DeclareSettings(Settings& settings) {
  // The defaults are the same constants the getters above fall back to, so the declared default
  // and the unit actually used agree.
  const SettingSpec keys[] = {
      {"adUnitBanner", SettingType::Text, kDefaultBannerUnitId, "ad unit id of the standard banner"},
      {"adUnitMiddle", SettingType::Text, kDefaultMiddleUnitId, "ad unit id of the popups' medium rectangle"},
      {"adUnitInterstitial", SettingType::Text, kDefaultInterUnitId, "ad unit id of the interstitial"},
      {"adUnitRewarded", SettingType::Text, kDefaultRewardUnitId, "ad unit id of the rewarded video"},
  };
  for (const SettingSpec& key : keys) settings.Declare(key);
}

AdsService& AdmobManager::Ads() {
  // The house ads are installed only when no service is set yet; one passed to SetCurrent earlier
  // is used instead.
  if (AdsService::Current() == nullptr) AdsService::SetCurrent(std::make_unique<houseads::HouseAdsService>());
  return *AdsService::Current();
}

// requestIDFA, callbackIDFA and OnIDFAComplete all end here. No ad is created yet: that happens in
// OnInitComplete, when the service reports back.
void AdmobManager::initAdmob() {
  Ref<AdmobManager> self(this);
  Ads().Initialize([self](const std::vector<AdapterStatus>& statuses) {
    if (AdmobManager* live = self.get()) live->OnInitComplete(statuses);
  });
}

void AdmobManager::callbackIDFA(const std::string& data) {
  // The status is not used; a text that is no number is only noted.
  int status = 0;
  const auto [end, error] = std::from_chars(data.data(), data.data() + data.size(), status);
  // from_chars stops at the first character that does not fit, so "3x" gives no error but leaves
  // end before the x; the second test catches that. Initialisation goes ahead either way.
  if (error != std::errc() || end != data.data() + data.size()) Write("callbackIDFA: not a number: " + data);
  initAdmob();
}

void AdmobManager::OnInitComplete(const std::vector<AdapterStatus>& statuses) {
  ++initialisations_;
  for (const AdapterStatus& status : statuses) {
    Write("Adapter: " + status.name + ", Description: " + status.description +
          ", Latency: " + std::to_string(status.latencyMs) + ", State: " + (status.ready ? "Ready" : "NotReady"));
  }
  // Another initialisation replaces the rectangle and the interstitial, while a rewarded video
  // that already exists is kept.
  createMiddleAd(AdSize::MediumRectangle(), AdPosition::TopLeft, ADMOB_MIDDLE_UNIT_ID());
  createFullAd(ADMOB_INTER_UNIT_ID());
  // The video-reward buttons wait for ADS_READY, so the first rewarded video is loaded here.
  if (mRewardedVideoAd == nullptr) createRewardAd(ADMOB_REWARD_UNIT_ID());
}

void AdmobManager::createBannerAd(AdSize size, AdPosition position, const std::string& unitId) {
  mBannerSize = size;
  mBannerGravity = position;
  mBannerAdmobUnitId = unitId;
  CreateBannerView(false);
}

void AdmobManager::createMiddleAd(AdSize size, AdPosition position, const std::string& unitId) {
  mMiddleSize = size;
  mMiddleGravity = position;
  mMiddleAdmobUnitId = unitId;
  CreateBannerView(true);
}

// Builds either banner from the stored size, position and unit id, so createBannerAd and
// createMiddleAd must set those before calling it.
void AdmobManager::CreateBannerView(bool middle) {
  std::unique_ptr<BannerAd>& slot = middle ? mMiddleView : mBannerView;
  if (slot) slot->Destroy();
  // Retire takes the pointer out of the slot, which is then null. If the service creates no banner
  // it stays null, and the visibility calls below do nothing.
  Retire(slot);
  const std::string unitId = middle ? mMiddleAdmobUnitId : mBannerAdmobUnitId;
  slot = Ads().CreateBanner(unitId, middle ? mMiddleSize : mBannerSize, middle ? mMiddleGravity : mBannerGravity);
  if (!slot) return;
  BannerAd* view = slot.get();
  Ref<AdmobManager> self(this);
  // Only the paid event is subscribed: a failed banner is not replaced, and the rectangle's
  // loaded flag stays as it is.
  view->onPaid = [self, view](const AdValue& value) {
    // The raw view pointer is enough here: the callback is a member of the very ad it points to,
    // and a retired ad lives on until Update clears the list.
    if (AdmobManager* live = self.get()) live->SendPaidEvent(value, view->unitId(), view->MediationAdapterClassName());
  };
  view->LoadAd();
  // A new view starts hidden, even when it replaces one that was on screen; bannerOnlyView or
  // middleOnlyView has to show it.
  view->Hide();
  if (middle) {
    mbMiddleLoaded = false;
    mRequestCount = 0;
  }
}

void AdmobManager::bannerOnlyView(bool isVisible) {
  if (!mBannerView) return;
  if (isVisible) mBannerView->Show();
  else mBannerView->Hide();
}

void AdmobManager::middleOnlyView(bool isVisible) {
  if (!mMiddleView) return;
  if (!isVisible) {
    mMiddleView->Hide();
    return;
  }
  // The first show after a creation asks for one more load. The count then goes from 0 to 1, so
  // later shows skip the request until CreateBannerView sets it back to 0.
  if (!mbMiddleLoaded && mRequestCount == 0) {
    mRequestCount = 1;
    mMiddleView->LoadAd();
  }
  mMiddleView->Show();
}

void AdmobManager::createFullAd(const std::string& unitId) {
  mFullAdmobUnitId = unitId;
  LoadInterstitial();
}

void AdmobManager::LoadInterstitial() {
  // Cleared before the old ad goes, so fullOnlyView cannot take the new, still unloaded ad for a
  // ready one.
  bInterAdReady = false;
  if (mFullView) mFullView->Destroy();
  Retire(mFullView);
  mFullView = Ads().CreateInterstitial(mFullAdmobUnitId);
  if (!mFullView) return;
  FullScreenAd* ad = mFullView.get();
  Ref<AdmobManager> self(this);
  ad->onAdOpening = [] {};
  ad->onAdClosed = [self] {
    if (AdmobManager* live = self.get()) live->OnInterAdClosed();
  };
  ad->onAdLoaded = [self] {
    if (AdmobManager* live = self.get()) live->OnInterAdLoaded();
  };
  ad->onAdFailedToLoad = [self](const std::string& error) {
    if (AdmobManager* live = self.get()) live->OnInterAdFailedToLoad(error);
  };
  ad->onPaid = [self, ad](const AdValue& value) {
    if (AdmobManager* live = self.get()) live->SendPaidEvent(value, ad->unitId(), ad->MediationAdapterClassName());
  };
  ad->LoadAd();
}

// There is no retry here. The ready flag is still false, so the next fullOnlyView call starts a
// new load.
void AdmobManager::OnInterAdFailedToLoad(const std::string& error) { Write("OnInterAdFailedToLoad : " + error); }

// This runs inside the closing ad's own onAdClosed. LoadInterstitial therefore retires that ad
// instead of deleting it, which would destroy the callback while it is executing.
void AdmobManager::OnInterAdClosed() {
  bInterAdReady = false;
  LoadInterstitial();
}

void AdmobManager::fullOnlyView() {
  ++fullAdsShown_;
  if (!mFullView) return;
  // When no ad is ready, this call shows nothing and just starts a load; the loaded ad waits for a
  // later call.
  if (bInterAdReady) mFullView->Show();
  else LoadInterstitial();
}

void AdmobManager::admobsView(bool bBanner, bool bMiddle, bool bFull) {
  middleOnlyView(bMiddle);
  // False for the interstitial leaves it alone, whereas false for either banner hides that banner.
  if (bFull) fullOnlyView();
  bannerOnlyView(bBanner);
}

void AdmobManager::createRewardAd(const std::string& unitId) {
  mRewardAdmobUnitId = unitId;
  bRewardDone = false;
  if (mRewardedVideoAd) mRewardedVideoAd->Destroy();
  Retire(mRewardedVideoAd);
  mRewardedVideoAd = Ads().CreateRewarded(unitId);
  if (!mRewardedVideoAd) return;
  FullScreenAd* ad = mRewardedVideoAd.get();
  Ref<AdmobManager> self(this);
  ad->onAdLoaded = [self] {
    if (AdmobManager* live = self.get()) live->OnRewardLoaded();
  };
  ad->onAdOpening = [] {};
  // The reward passed by the ad is ignored, since the hook takes no arguments.
  ad->onUserEarnedReward = [self](const AdReward&) {
    AdmobManager* live = self.get();
    if (live == nullptr) return;
    live->Write("ADS_REWARD");
    if (live->onAdsReward) live->onAdsReward();
  };
  ad->onPaid = [self, ad](const AdValue& value) {
    if (AdmobManager* live = self.get()) live->SendPaidEvent(value, ad->unitId(), ad->MediationAdapterClassName());
  };
  ad->onAdClosed = [self] {
    if (AdmobManager* live = self.get()) live->OnRewardClosed();
  };
  ad->LoadAd();
}

void AdmobManager::loadRewardedVideoAd() {
  if (mRewardedVideoAd) mRewardedVideoAd->LoadAd();
}

// The hook is not called from the load event; a wait is queued for Update instead. Each load adds
// its own entry, so two loads lead to two ADS_READY.
void AdmobManager::OnRewardLoaded() { rewardReadyWaits_.push_back(kRewardReadyDelay); }

void AdmobManager::OnRewardClosed() {
  // The next video takes its unit from the setting again, not from an id passed to createRewardAd
  // earlier.
  createRewardAd(ADMOB_REWARD_UNIT_ID());
  bRewardDone = false;
}

void AdmobManager::showRewardAd() {
  ++rewardAdsShown_;
  isRewardReady = false;
  // Unlike fullOnlyView, this starts no load when the video is not ready.
  if (mRewardedVideoAd && mRewardedVideoAd->IsLoaded()) mRewardedVideoAd->Show();
}

// The ad objects stay owned after this, so hasMiddle and hasInterstitial still return true;
// OnDestroy lets go of them.
void AdmobManager::destroy() {
  if (mBannerView) mBannerView->Destroy();
  if (mMiddleView) mMiddleView->Destroy();
  if (mFullView) mFullView->Destroy();
}

// Banners, interstitials and rewarded videos all report through here, so every paid impression
// carries the same five fields, with the amount as text.
void AdmobManager::SendPaidEvent(const AdValue& value, const std::string& unitId, const std::string& network) {
  AdaptManager::Instance()->SendFirebaseEvent("paid_ad_impression", {{"valuemicros", std::to_string(value.valueMicros)},
                                                                     {"currency", value.currencyCode},
                                                                     {"precision", AdPrecisionName(value.precision)},
                                                                     {"adunitid", unitId},
                                                                     {"network", network}});
}

void AdmobManager::Update() {
  // Comes before the early return, so replaced ads are freed even when no wait is pending.
  retired_.clear();
  if (rewardReadyWaits_.empty()) return;
  const float dt = Time::deltaTime();  // game time: the wait stops while the game is paused
  int ready = 0;
  for (auto it = rewardReadyWaits_.begin(); it != rewardReadyWaits_.end();) {
    *it -= dt;
    // With a delay of 1.0 and frames of 0.4, the wait goes 0.6, 0.2, -0.2 and ends on the third
    // frame.
    if (*it <= 0.0f) {
      ++ready;
      it = rewardReadyWaits_.erase(it);
    } else {
      ++it;
    }
  }
  // The hooks run after the loop has finished. One that led to another load would add to
  // rewardReadyWaits_ and could invalidate the iterator.
  for (int i = 0; i < ready; ++i) {
    Write("ADS_READY");
    if (onAdsReady) onAdsReady();
  }
}

void AdmobManager::OnDestroy() {
  // The ads go with the manager; an ad still on screen stays until it is closed.
  mBannerView.reset();
  mMiddleView.reset();
  mFullView.reset();
  mRewardedVideoAd.reset();
  retired_.clear();
}

}  // namespace dm::game
