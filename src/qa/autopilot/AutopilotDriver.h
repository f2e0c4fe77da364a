#pragma once
// The autopilot's state machine, one step per frame: get past the preview and a tutorial,
// plan, drive the plan with the controls, park, plan again, until the game is decided.
#include <chrono>
#include <future>
#include <string>

#include "engine/core/Object.h"
#include "qa/autopilot/Autopilot.h"
#include "qa/autopilot/BusControls.h"
#include "qa/autopilot/OccupancyGrid.h"
#include "qa/autopilot/PathTracker.h"
#include "qa/autopilot/RoutePlanner.h"

namespace dm::game {

class GameView;
class PlayerController;

// What a skill level means on the road.
struct DrivingStyle {
  TrackerSettings tracker;
  RouteSettings route;
  float wheelDegreesPerSecond = 1200.0f;
  float pullAway = 2.2f;  // m/s^2 the wanted speed may rise by (the bus itself manages about 1.5)
};
DrivingStyle StyleForSkill(float skill);

class AutopilotDriver {
 public:
  explicit AutopilotDriver(const AutopilotOptions& options);

  void Frame();
  void Stop(const std::string& why);
  bool finished() const { return _finished; }
  const AutopilotReport& report() const { return _report; }

 private:
  enum class Phase { Driving, Parking, BackingOff };

  void FrameWhilePlaying(GameView& view);
  void Finish(GameView* view, const std::string& why);
  // Starts a plan from where the bus stands (on the worker when the options say so); false
  // while it is still being searched or when it found no way.
  bool Replan(GameView& view);
  bool TakePlan(GameView& view, RoutePlan plan, float seconds);
  void Drive(GameView& view);
  void Park(GameView& view);
  // Moves straight away from what the bus ran into, then plans again.
  void StartBackOff(int direction);
  void BackOff();
  // The speed traffic and gates ahead leave the bus: 0 to stop and wait.
  float SpeedAllowedByTraffic(const Pose2& pose, float speed) const;
  void Brake();
  void LogCrash() const;
  int CountCoinsLeft() const;

  AutopilotOptions _options;
  DrivingStyle _style;
  AutopilotReport _report;
  BusControls _controls;
  OccupancyGrid _grid;
  BusShape _shape;
  PathTracker _tracker;
  RoutePlan _plan;
  std::future<RoutePlan> _pendingPlan;  // searched on the worker
  std::chrono::steady_clock::time_point _planStarted;
  Ref<PlayerController> _player;
  Phase _phase = Phase::Driving;
  bool _finished = false;
  bool _needPlan = true;
  bool _escapeDown = false;
  bool _playing = false;
  int _lastDirection = 0;
  int _coinsAtStart = 0;
  float _waitSeconds = 0.0f;     // unscaled time spent before play
  float _stoppedSeconds = 0.0f;  // standing still in a slot
  float _retryInSeconds = 0.0f;  // after a failed plan
  float _blockedSeconds = 0.0f;
  float _stuckSeconds = 0.0f;
  float _speedCommand = 0.0f;  // the speed the driver wants now, rising gently
  int _backOffDirection = -1;
  float _backOffSeconds = 0.0f;
  Pose2 _backOffFrom;
  int _parkAttempts = 0;
  int _failedPlans = 0;
};

}  // namespace dm::game
