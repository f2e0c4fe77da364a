#pragma once
// Ads: full-screen ads and rewarded videos. This first version counts what the game asks
// for; the ad service that draws them comes with the platform services.
#include "engine/core/MonoSingleton.h"

namespace dm::game {

class AdmobManager : public MonoSingleton<AdmobManager> {
 public:
  void fullOnlyView() { ++fullAdsShown_; }
  void showRewardAd() { ++rewardAdsShown_; }

  int fullAdsShown() const { return fullAdsShown_; }
  int rewardAdsShown() const { return rewardAdsShown_; }

 private:
  int fullAdsShown_ = 0;
  int rewardAdsShown_ = 0;
};

}  // namespace dm::game
