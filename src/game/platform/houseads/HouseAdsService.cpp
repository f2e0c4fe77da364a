/*
 * Plays the part of an ad network with timers and locally drawn views. A load request becomes a
 * timer through After; the clock component calls Tick with unscaled time, and the due task sets
 * the ad's state and raises its loaded or failed event. Show then creates a HouseAdView and
 * reports a paid value. Each ad owns a token whose weak copies guard its callbacks, so they are
 * dropped when the token goes. The ads hold a plain pointer to the service, which must therefore
 * be alive whenever they load or show.
 */
#include "game/platform/houseads/HouseAdsService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"

namespace dm::game::houseads {
namespace {

// Drives the network's timers every frame in real time (ads load while the game is paused).
class HouseAdsClock : public Component {
 public:
  // Not owned. The service clears it in its destructor, and EnsureClock sets it again.
  HouseAdsService* service = nullptr;
  void Update() override {
    // A service that is not the current one gets no ticks, so its timers stand still.
    if (service != nullptr && AdsService::Current() == service) service->Tick(Time::unscaledDeltaTime());
  }
};

const std::string kOffError = "ads are switched off (setting adsOff)";

// Calls a copy of a handler: the handler may destroy the ad that holds it.
template <class F, class... Args>
void Raise(const F& handler, Args&&... args) {
  F copy = handler;
  if (copy) copy(std::forward<Args>(args)...);
}

// A banner that builds its view on the first Show, keeps it through Hide and drops it in Destroy;
// a later Show builds a new one.
class HouseBanner : public BannerAd {
 public:
  HouseBanner(HouseAdsService* service, std::string unitId, AdSize size, AdPosition position, bool rectangle)
      : service_(service), unitId_(std::move(unitId)), size_(size), position_(position), rectangle_(rectangle) {}
  ~HouseBanner() override { Destroy(); }

  void LoadAd() override {
    // The task captures this, so the weak token is what stops it from running on a banner that has
    // been deleted.
    std::weak_ptr<void> alive = token_;
    service_->After(service_->options().loadSeconds, alive, [this] {
      // The setting is read when the answer is due, not when the load was asked for, so a change
      // during the delay counts.
      if (HouseAdsService::AdsOff()) {
        loaded_ = false;
        Raise(onAdFailedToLoad, kOffError);
        return;
      }
      loaded_ = true;
      Raise(onAdLoaded);
    });
  }
  void Show() override {
    if (HouseAdsService::AdsOff()) return;
    if (view_.get() == nullptr) {
      view_ = HouseAdView::Create(HouseAdView::Kind::Banner, service_->options().timing, size_, position_);
    }
    view_->gameObject()->SetActive(true);
    // Show, Show, Hide, Show reports two impressions: the second call finds the banner already up,
    // and Hide arms the next one.
    if (!shown_) {
      shown_ = true;
      // One impression per time the banner comes on screen.
      const HouseAdsOptions& o = service_->options();
      Raise(onPaid, AdValue{rectangle_ ? o.rectangleMicros : o.bannerMicros, o.currency, AdPrecision::Estimated});
    }
  }
  void Hide() override {
    shown_ = false;
    // Only deactivates the view, so the next Show can reuse its widgets.
    if (HouseAdView* view = view_.get()) view->gameObject()->SetActive(false);
  }
  void Destroy() override {
    shown_ = false;
    if (HouseAdView* view = view_.get()) dm::Destroy(view->gameObject());
    view_.reset();
  }
  bool IsShown() const override { return shown_; }
  const std::string& unitId() const override { return unitId_; }
  std::string MediationAdapterClassName() const override { return HouseAdsService::kAdapterClassName; }

 private:
  HouseAdsService* service_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool rectangle_ = false;
  bool loaded_ = false;
  bool shown_ = false;
  Ref<HouseAdView> view_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// An interstitial or rewarded ad that moves from loading to loaded to showing. Show uses up the
// loaded state, so a new load may run while the ad is still on screen, but that one can be shown
// only after the first has closed.
class HouseFullScreenAd : public FullScreenAd {
 public:
  HouseFullScreenAd(HouseAdsService* service, std::string unitId, bool rewarded)
      : service_(service), unitId_(std::move(unitId)), rewarded_(rewarded) {}
  ~HouseFullScreenAd() override { Destroy(); }

  void LoadAd() override {
    // A repeated request is ignored without an event; the answer to the first one stands for both.
    if (loading_ || loaded_) return;
    loading_ = true;
    std::weak_ptr<void> alive = token_;
    service_->After(service_->options().loadSeconds, alive, [this] {
      // Cleared before any event is raised, so a handler for a failed load may call LoadAd again.
      loading_ = false;
      if (HouseAdsService::AdsOff()) {
        Raise(onAdFailedToLoad, kOffError);
        return;
      }
      loaded_ = true;
      Raise(onAdLoaded);
    });
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!loaded_ || showing_ || HouseAdsService::AdsOff()) return;
    loaded_ = false;  // an ad is shown once
    showing_ = true;
    HouseAdView* view = HouseAdView::Create(rewarded_ ? HouseAdView::Kind::Rewarded : HouseAdView::Kind::Interstitial,
                                            service_->options().timing);
    view_ = view;
    // The view can outlast this object, so its handlers check the token before touching any
    // member.
    std::weak_ptr<void> alive = token_;
    view->onRewardEarned = [this, alive] {
      if (alive.expired()) return;
      Raise(onUserEarnedReward, service_->options().reward);
    };
    view->onClosed = [this, alive] {
      if (alive.expired()) return;
      // Reset before onAdClosed, so the handler can show the next loaded ad right away.
      showing_ = false;
      view_.reset();
      Raise(onAdClosed);
    };
    Raise(onAdOpening);
    // A handler of onAdOpening may have destroyed this ad; after that no member may be read.
    if (alive.expired()) return;
    const HouseAdsOptions& o = service_->options();
    Raise(onPaid, AdValue{rewarded_ ? o.rewardedMicros : o.interstitialMicros, o.currency, AdPrecision::Estimated});
  }
  void Destroy() override {
    // Replacing the token expires the weak copies held by timers and view handlers, while the
    // fresh one lets this object load again.
    token_ = std::make_shared<int>(0);  // cancels pending loads and the view's handlers
    loaded_ = loading_ = showing_ = false;
    if (HouseAdView* view = view_.get()) {
      view->onClosed = nullptr;
      view->onRewardEarned = nullptr;
    }
    view_.reset();  // an ad on screen stays until the player closes it, like an SDK's
  }
  const std::string& unitId() const override { return unitId_; }
  std::string MediationAdapterClassName() const override { return HouseAdsService::kAdapterClassName; }

 private:
  HouseAdsService* service_;
  std::string unitId_;
  bool rewarded_ = false;
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;
  Ref<HouseAdView> view_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace

HouseAdsService::HouseAdsService(HouseAdsOptions options) : options_(std::move(options)) {}

HouseAdsService::~HouseAdsService() {
  if (GameObject* clock = clock_.get()) {
    // Detached before the destroy call, so an Update that still comes cannot reach the deleted
    // service.
    if (auto* c = clock->GetComponent<HouseAdsClock>()) c->service = nullptr;
    dm::Destroy(clock);
  }
}

bool HouseAdsService::AdsOff() { return Settings::Get().GetBool("adsOff", false); }

void HouseAdsService::Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) {
  // A zero delay still waits for a Tick, so done is never called from inside Initialize. The
  // status text reflects the setting at that later moment.
  After(0.0f, [done = std::move(done)] {
    const std::vector<AdapterStatus> statuses = {
        {kAdapterClassName, AdsOff() ? "house ads, switched off (setting adsOff)" : "Draymarch house ads", 0, true}};
    if (done) done(statuses);
  });
}

std::unique_ptr<BannerAd> HouseAdsService::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
  // Affects the reported value alone: sizes at least as tall as the medium rectangle earn
  // rectangleMicros, others bannerMicros.
  const bool rectangle = size.height >= AdSize::MediumRectangle().height;
  return std::make_unique<HouseBanner>(this, unitId, size, position, rectangle);
}

std::unique_ptr<FullScreenAd> HouseAdsService::CreateInterstitial(const std::string& unitId) {
  return std::make_unique<HouseFullScreenAd>(this, unitId, false);
}

std::unique_ptr<FullScreenAd> HouseAdsService::CreateRewarded(const std::string& unitId) {
  return std::make_unique<HouseFullScreenAd>(this, unitId, true);
}

void HouseAdsService::After(float seconds, std::function<void()> task) {
  EnsureClock();
  // An empty weak_ptr counts as expired, so the false flag is needed to tell a task without an
  // owner from one whose owner is gone.
  timers_.push_back(Timer{seconds, {}, false, std::move(task)});
}

void HouseAdsService::After(float seconds, std::weak_ptr<void> alive, std::function<void()> task) {
  EnsureClock();
  timers_.push_back(Timer{seconds, std::move(alive), true, std::move(task)});
}

void HouseAdsService::Tick(float unscaledDeltaTime) {
  // Tasks may add timers: take the due ones out first.
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    // A 0.5 second timer at 0.2 seconds a frame goes 0.3, 0.1, -0.1 and fires on the third tick.
    it->left -= unscaledDeltaTime;
    if (it->left <= 0.0f) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  for (Timer& timer : due) {
    // Checked right before each task, because an earlier task in the same batch may have destroyed
    // this one's owner. Due tasks run in the order they were queued.
    if (timer.guarded && timer.alive.expired()) continue;
    timer.task();
  }
}

// Makes sure something drives Tick. Callers must run it before adding a timer, since creating a
// new clock clears the list and would take the new timer with it.
void HouseAdsService::EnsureClock() {
  if (GameObject* clock = clock_.get()) {
    if (auto* c = clock->GetComponent<HouseAdsClock>()) c->service = this;
    return;
  }
  timers_.clear();  // the runtime they belonged to is gone
  GameObject* go = GameObject::Create("HouseAdsClock");
  DontDestroyOnLoad(go);
  go->AddComponent<HouseAdsClock>()->service = this;
  clock_ = go;
}

}  // namespace dm::game::houseads
