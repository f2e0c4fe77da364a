#pragma once
// `draymarch --start ... --autopilot`: a frame-loop hook that puts an Autopilot on the game
// scene as soon as its view is up, prints the result line when the game is decided and asks
// the runtime to quit. The exit code is 0 for a clear and 1 otherwise.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/RuntimeSystem.h"
#include "qa/autopilot/Autopilot.h"

namespace dm::game {

class AutopilotRun : public RuntimeSystem {
 public:
  explicit AutopilotRun(const AutopilotOptions& options) : _options(options) {}

  void PostLateUpdate() override;

  bool finished() const { return _finished; }
  int exitCode() const { return _finished && _report.cleared ? 0 : 1; }
  const AutopilotReport& report() const { return _report; }

 private:
  AutopilotOptions _options;
  Ref<Autopilot> _autopilot;
  AutopilotReport _report;
  bool _attached = false;
  bool _finished = false;
  float _waited = 0.0f;
};

}  // namespace dm::game
