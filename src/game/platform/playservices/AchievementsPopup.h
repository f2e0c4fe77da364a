#pragma once
// The achievement screen: every achievement with its trophy (gold once unlocked), its name,
// what it asks for, and for the counting ones a progress bar with the steps.
#include "engine/core/ComponentRegistry.h"
#include "game/platform/playservices/PlayServicesPopup.h"

namespace dm::game::playservices {

class AchievementsPopup : public PlayServicesPopup {
  DM_COMPONENT(AchievementsPopup)

 public:
  static const char* GetViewName() { return "AchievementsPopup"; }

  int unlockedCount() const { return _unlocked; }

 protected:
  void Fill() override;

 private:
  int _unlocked = 0;
};

}  // namespace dm::game::playservices
