#pragma once
// The run-wide owner of the player's progress and of every economy rule: stars, the reward
// road, gold, shield items, coins collected in stages, continues, buses, the store-review
// prompt, full-screen ad pacing, achievements and leaderboards. Screens and play logic call
// these operations; only this class changes the records' economy fields.
#include <cstdint>
#include <string>

#include "engine/core/MonoSingleton.h"
#include "game/progress/EconomyLimits.h"
#include "game/progress/HardWareInfo.h"
#include "game/progress/UserInfo.h"
#include "game/ui/Language.h"

namespace dm::game {

class MainManager : public MonoSingleton<MainManager> {
 public:
  // Start and records.
  void Initialize() override;
  void Init() {}
  UserInfo& GetUserInfo() { return _userInfo; }
  HardWareInfo& GetHardWareInfo() { return _hardInfo; }
  void InitUserInfo();
  void InitHardInfo();
  void WriteUserInfo(bool isGooSave);
  void WriteHardInfo();
  // Replaces the progress record with one received from elsewhere (the bridge's saved game).
  void ReplaceUserInfo(const UserInfo& info);

  // Stages.
  int GetStageCount() const;
  int GetTotalStar() const;
  int GetStageStar(int stageNumber) const;
  int ClearStage(int stageNumber, int starCount);
  bool GetStageCoinIsRemain(int stageNum, int itemIndex);
  void GetStageCoinItem(int stageNum, int itemIndex);
  int GetRewardPresentScore() const { return _userInfo.rewardScore; }
  void AddRewardPresentScore(int score);

  // Gold and items.
  int GetUserGold() const { return _userInfo.gold; }
  // Gold stays within 0 to economy::kMaxGold whatever is added.
  void AddGold(int gold) { _userInfo.gold = economy::AddClamped(_userInfo.gold, gold, economy::kMaxGold); }
  int GetItem(int index) const;
  void AddItem(int index, int value);
  bool UseItem(int index);
  bool BuyItem(int index);

  // Continues.
  int ContinueGold(int continueCount) const;
  int GetFreeContinue(int continueCount) const;
  int ContinueGame(int continueCount);

  // Challenge and matches.
  void ClearChallenge(int missionCount);
  void SetAddScore(int index, int count);
  int GetMultiStage() const;
  void ClearMulti(bool isWin);
  std::string GetMultiFakeName() const;
  std::string GetMultiFakeNation() const;

  // Buses.
  int GetCarIndex() const { return _userInfo.carIndex; }
  bool SetCarIndex(int carIndex);
  bool GetHaveACar(int carIndex) const;
  int GetCarPrice(int carIndex) const;
  bool BuyCar(int carIndex);

  // Store review.
  bool GetCanReviewPopup() const;
  void SetReview(bool isOk);

  // Settings (device record).
  bool GetAudioBgm() const { return _hardInfo.sound_bgm; }
  void SetAudioBgm(bool isOn);
  bool GetAudioEff() const { return _hardInfo.sound_eff; }
  void SetAudioEff(bool isOn);
  int GetControlType() const { return _hardInfo.controlType; }
  void SetControlType(int type);
  bool GetAgreeKr() const { return _hardInfo.isAgreeKr; }
  void SetAgreeKr(bool isAgree);

  // Time reward.
  bool GetCanGetTimeReward() const;
  bool GetTimeReward();

  // Social page rotation.
  void ChangeSocialMedia() { socialMedia = 1 - socialMedia; }
  int GetSocialMedia() const { return socialMedia; }

  // Ads.
  void SetVideoAds(bool isReady, int index);
  bool GetReadyVideoAds() const { return adsVideoReady1 && adsVideoReady2; }
  bool ShowVideoAds();
  bool SetFullAds(int pointType);

  // Play services.
  void CheckAchievement(int type);
  void CheckLeaderboard(int type);

  // Picks the display language from a device language tag.
  static LANGUAGE LanguageFromTag(const std::string& tag);
  // Reads or makes the install identifier; true when it was read from the file.
  bool InitUUIDFromFile();

  std::string appName;
  std::string packageName = "com.torvane.draymarch";
  std::string iosPackageName;
  std::string nation;
  LANGUAGE language = LANGUAGE::EN;
  std::string appVersion = "1.0.0";
  std::string uuid;
  bool isFirstTime = false;
  int adsFullPoint = 0;
  int socialMedia = 0;
  bool adsVideoReady1 = true;
  bool adsVideoReady2 = false;
  bool signIn = false;
  bool multiPlaying = false;
  bool multiEnemyDisconnect = false;
  bool multiMyRematch = false;
  bool multiEnemyRematch = false;

 private:
  void CheckStageAchievements();
  void CheckMultiAchievements();
  void CheckChallengeAchievements();
  void EnsureStageGoldEntries(int stageNum);

  UserInfo _userInfo;
  HardWareInfo _hardInfo;
};

}  // namespace dm::game
