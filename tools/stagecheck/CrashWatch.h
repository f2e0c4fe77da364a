#pragma once
// A watcher for --verbose runs: logs where the bus was and what stood nearest whenever the
// in-game view counts a crash, so a failing map shows where it is unfair (or the driver slips).
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::stagecheck {

class CrashWatch : public Component {
  DM_COMPONENT(CrashWatch)

 public:
  void Update() override;

 private:
  int _seen = 0;
  float _clock = 0.0f;
};

}  // namespace dm::stagecheck
