#include "game/match/GPGSManager.h"

namespace dm::game {

void GPGSManager::initGPGS() { initialised_ = true; }

void GPGSManager::unlockAchievement(int index) {
  if (index < 0 || index >= kAchievementCount) return;
  requests_.push_back({"unlock", index, 100});
}

void GPGSManager::setStepAchievement(int index, int step) {
  if (step <= 0 || index < 0 || index >= kAchievementCount) return;
  requests_.push_back({"step", index, step});
}

void GPGSManager::reportLeaderboard(int leaderIndex, std::int64_t data) {
  if (leaderIndex < 0 || leaderIndex >= kLeaderboardCount) return;
  requests_.push_back({"leaderboard", leaderIndex, data});
}

}  // namespace dm::game
