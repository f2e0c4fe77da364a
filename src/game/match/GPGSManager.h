#pragma once
// Play services: sign-in, achievements and leaderboards. This first version keeps a
// record of every request it is given (the game's rules decide what to report); the
// play-services client behind it comes with the platform services.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MonoSingleton.h"
#include "game/match/GPGSIds.h"

namespace dm::game {

class GPGSManager : public MonoSingleton<GPGSManager> {
 public:
  struct Request {
    std::string what;  // "unlock", "step", "leaderboard"
    int index = 0;
    std::int64_t value = 0;
  };

  void initGPGS();
  void unlockAchievement(int index);
  void setStepAchievement(int index, int step);
  void reportLeaderboard(int leaderIndex, std::int64_t data);

  const std::vector<Request>& requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }
  bool initialised() const { return initialised_; }

 private:
  std::vector<Request> requests_;
  bool initialised_ = false;
};

}  // namespace dm::game
