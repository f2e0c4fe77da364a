#pragma once
// The ads SDK seen by the game: banners, interstitials and rewarded videos with their
// load, show and close events and the paid-impression figures. A phone build puts its ads
// SDK behind this; the desktop build serves the game's own house ads. Every event arrives
// on the game thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dm {

struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {320, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AdPrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
// The precision's name as the SDK spells it ("UNKNOWN", "ESTIMATED", "PUBLISHER_PROVIDED", "PRECISE").
const char* AdPrecisionName(AdPrecision precision);

// What one paid impression earned.
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode;
  AdPrecision precision = AdPrecision::Unknown;
};

struct AdReward {
  std::string type;
  double amount = 0.0;
};

struct AdapterStatus {
  std::string name;
  std::string description;
  int latencyMs = 0;
  bool ready = false;
};

// A banner view (standard banner or medium rectangle).
class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void LoadAd() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual bool IsShown() const = 0;
  virtual const std::string& unitId() const = 0;
  // The class name of the adapter that served the current ad.
  virtual std::string MediationAdapterClassName() const = 0;

  std::function<void()> onAdLoaded;
  std::function<void(const std::string& error)> onAdFailedToLoad;
  std::function<void(const AdValue&)> onPaid;
};

// A full-screen ad: an interstitial, or a rewarded video that also grants a reward.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual void LoadAd() = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual const std::string& unitId() const = 0;
  virtual std::string MediationAdapterClassName() const = 0;

  std::function<void()> onAdLoaded;
  std::function<void(const std::string& error)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;
  std::function<void(const AdValue&)> onPaid;
  std::function<void(const AdReward&)> onUserEarnedReward;  // rewarded videos only
};

class AdsService {
 public:
  virtual ~AdsService() = default;
  // Starts the SDK; `done` gets the adapters' states once it is ready.
  virtual void Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) = 0;
  virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  virtual std::unique_ptr<FullScreenAd> CreateInterstitial(const std::string& unitId) = 0;
  virtual std::unique_ptr<FullScreenAd> CreateRewarded(const std::string& unitId) = 0;

  // The service of this run. There is no default in the runtime: the game installs its own.
  static AdsService* Current();
  static void SetCurrent(std::unique_ptr<AdsService> service);
};

}  // namespace dm
