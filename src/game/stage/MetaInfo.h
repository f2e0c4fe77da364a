#pragma once
// Every tuning value and fixed table of the game, read by name wherever it is needed.
// The debug switches may be turned on from the settings before the game starts; the
// game's rules hold with all of them off.
#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace dm::game {

struct MetaInfo {
  // Debug switches.
  static bool debugFrame;
  static bool debugRecord;
  static bool debugStageOpen;
  static bool debugShowTimer;

  // Numbered stages and lobby.
  static constexpr int stageCount = 400;
  static constexpr int scrollItemCount = 20;
  static constexpr int stageCrashCountMax = 2;
  static constexpr int stageCoin = 10;
  static constexpr int tutorialStage = 4;
  static const std::vector<int> ReviewStageList;
  static const std::vector<int> StageRewardPointList;

  // Shield item.
  static constexpr int itemTimer = 15;
  static constexpr int itemBlickTimer = 5;
  static const std::vector<glm::vec3> ItemList;

  // Bus, controls and traffic.
  static constexpr float toZeroHandleValue = 200.0f;
  static constexpr float crashImmunDistance = 100.0f;
  static constexpr float patrolCarDelay = 3.0f;
  static constexpr int startGear = 0;
  static constexpr float carHornDistance = 10.0f;
  static const std::vector<std::string> objCarList;
  static const std::vector<std::string> playerCarList;
  static const std::vector<int> playerCarPriceList;
  static const std::array<std::array<glm::vec3, 4>, 16> playerCarAreaList;
  static const std::array<std::array<glm::vec3, 8>, 16> playerCarCameraList;

  // Challenge mode.
  static constexpr int challengeCrashCountMax = 1;
  static constexpr float challengeTime = 60.9f;

  // Multi mode.
  static constexpr int multiStageCount = 30;
  static constexpr float multiWaitTime = 15.0f;
  static constexpr float multiStartTime = 2.0f;
  static constexpr int multiCrashCountMax = 1;
  static constexpr float multiGameTime = 60.9f;
  static constexpr int multiReward = 30;
  static int multiGhostIndex;  // changed by the lobby's debug keys in record-debug mode
  static const std::vector<std::string> multiFakeName;
  static constexpr int multiFakeNumber = 999;
  static const std::vector<std::string> multiFakeNation;

  // Ads, gold and rewards.
  static const std::vector<int> adsFullAddPointList;
  static constexpr int adsFullShowPoint = 360;
  static constexpr float adsFullSceneChangeDelayTime = 0.4f;
  static constexpr int adsVideoGold = 30;
  static constexpr int TimeRewardGold = 20;
  static constexpr int timeRewarDealyTime = 600;
  static const std::vector<int> ContinueGoldList;
  static const std::vector<glm::vec2> RewardItemList;

  // Localisation: suffix of language-specific pictures, by LANGUAGE.
  static const std::vector<std::string> languageStrList;
};

}  // namespace dm::game
