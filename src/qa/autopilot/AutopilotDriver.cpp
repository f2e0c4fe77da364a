#include "qa/autopilot/AutopilotDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/objects/ItemObject.h"
#include "game/stage/GameView.h"
#include "game/ui/UIManager.h"
#include "game/vehicle/ControlValues.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/KeyBindings.h"

namespace dm::game {

namespace {

// Unscaled seconds to wait for a game to appear and start before giving up.
constexpr float kStartTimeout = 90.0f;
constexpr int kMaxParkAttempts = 6;
// Plans in a row that find no way (one a second) before the autopilot gives up.
constexpr int kMaxFailedPlans = 20;

GameView* FindGameView() {
  GameObject* object = GameObject::Find("GameView");
  return object != nullptr ? object->GetComponent<GameView>() : nullptr;
}

bool IsUnder(const Transform* t, const Transform* root) {
  for (; t != nullptr; t = t->parent()) {
    if (t == root) return true;
  }
  return false;
}

}  // namespace

DrivingStyle StyleForSkill(float skill) {
  const float s = std::clamp(skill, 0.0f, 1.0f);
  DrivingStyle style;
  // Speed grows with the square of the skill, so an average driver is clearly between.
  const float pace = s * s;
  style.tracker.cruiseSpeed = 2.5f + 5.0f * pace;  // 2.5 m/s careful .. 7.5 m/s fast
  style.tracker.approachSpeed = 0.9f + 0.9f * s;
  style.tracker.reverseSpeed = 1.8f + 1.0f * s;
  style.tracker.lateralAccel = 1.0f + 1.5f * s;
  style.tracker.braking = 1.0f + 1.5f * s;  // the brakes manage far more; this is comfort
  style.route.planner.margin = 0.6f - 0.1f * s;  // the careful driver keeps further away
  style.route.coinDetour = 10.0f + 15.0f * s;
  style.route.lifeDetour = 30.0f;
  style.wheelDegreesPerSecond = 1200.0f + 1200.0f * s;
  style.pullAway = 0.4f + 1.8f * pace;
  return style;
}

AutopilotDriver::AutopilotDriver(const AutopilotOptions& options) : _options(options), _style(StyleForSkill(options.skill)) {}

void AutopilotDriver::Stop(const std::string& why) {
  if (_finished) return;
  _controls.Release();
  _finished = true;
  if (_report.detail.empty()) _report.detail = why;
}

void AutopilotDriver::Frame() {
  if (_finished) return;
  // The back key is tapped over two frames: down, then up.
  if (_escapeDown) {
    Input::InjectKey(KeyBindings::Current().PrimaryKey(DriveAction::Back), false);
    _escapeDown = false;
    return;
  }
  GameView* view = FindGameView();
  if (view == nullptr || view->gamePhase() == GamePhase::GP_INIT) {
    _waitSeconds += Time::unscaledDeltaTime();
    if (_waitSeconds > kStartTimeout) Stop("no game started");
    return;
  }
  switch (view->gamePhase()) {
    case GamePhase::GP_START:
      // The camera preview closes with the back key; a tutorial runs out by itself.
      _waitSeconds += Time::unscaledDeltaTime();
      if (UIManager::Instance()->IsTopView("CameraMovePopup") && _waitSeconds > 0.1f) {
        Input::InjectKey(KeyBindings::Current().PrimaryKey(DriveAction::Back), true);
        _escapeDown = true;
      }
      if (_waitSeconds > kStartTimeout) Stop("the game never started");
      return;
    case GamePhase::GP_GAMEEND:
      Finish(view, "");
      return;
    case GamePhase::GP_PLAYING:
      FrameWhilePlaying(*view);
      return;
    default:
      return;
  }
}

int AutopilotDriver::CountCoinsLeft() const {
  int left = 0;
  for (const StageTarget& pickup : ReadPickups()) left += pickup.kind == TargetKind::Coin ? 1 : 0;
  return left;
}

void AutopilotDriver::Finish(GameView* view, const std::string& why) {
  if (_finished) return;
  if (view != nullptr) {
    const int lives = view->LivesLeft();
    _report.decided = view->gamePhase() == GamePhase::GP_GAMEEND;
    _report.crashes = view->GetCrashCount();
    _report.cleared = _report.decided && view->remainMissionCount() < 1 && lives > 0;
    _report.stars = _report.cleared ? (view->isGetStar() ? lives + 1 : lives) : 0;
    _report.coins = std::max(0, _coinsAtStart - CountCoinsLeft());
    if (_report.decided && why.empty()) {
      const bool ghostDone = view->ghostStatus() == 2 || view->ghostStatus() == 3;
      if (_report.cleared) {
        _report.detail.clear();
      } else if (lives < 1) {
        _report.detail = "no life left";
      } else if (view->gameMode() == GameMode::GM_MULTI && ghostDone) {
        _report.detail = "the opponent finished first";
      } else {
        _report.detail = "time up";
      }
    }
  }
  Stop(why);
}

void AutopilotDriver::FrameWhilePlaying(GameView& view) {
  if (!_playing) {
    _playing = true;
    _coinsAtStart = CountCoinsLeft();
  }
  _report.gameTime += Time::deltaTime();
  if (view.GetCrashCount() > _report.crashes && _player.get() != nullptr) {
    LogCrash();
    // The crash stopped the bus against what it hit: back away from it, then think again.
    StartBackOff(_lastDirection > 0 ? -1 : 1);
  }
  _report.crashes = view.GetCrashCount();
  if (_report.gameTime > _options.timeLimitSeconds) {
    Finish(&view, "time limit of the autopilot");
    return;
  }
  if (!_controls.Bind()) return;
  PlayerController* player = view.player();
  if (player == nullptr) {
    Finish(&view, "no bus");
    return;
  }
  if (_player.get() != player) {
    _player = player;
    _shape = ReadBusShape(*player);
  }
  if (_retryInSeconds > 0.0f) {
    _retryInSeconds -= Time::deltaTime();
    Brake();
    return;
  }
  if (_phase == Phase::BackingOff) {
    BackOff();
    return;
  }
  if (_needPlan) {
    Brake();
    // Plan from a standstill, so the drive starts where the plan does.
    if (!_pendingPlan.valid() && std::fabs(ReadBusSpeed(*player)) > 0.3f) return;
    // Not ready yet (searched on the worker), or no way found (then it tries again later).
    if (!Replan(view)) return;
  }
  if (_phase == Phase::Parking) {
    Park(view);
  } else {
    Drive(view);
  }
}

bool AutopilotDriver::Replan(GameView& view) {
  using Clock = std::chrono::steady_clock;
  if (_pendingPlan.valid()) {
    if (_pendingPlan.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    return TakePlan(view, _pendingPlan.get(), std::chrono::duration<float>(Clock::now() - _planStarted).count());
  }
  _planStarted = Clock::now();
  PlayerController& player = *_player.get();
  BuildStageGrid(player.gameObject(), _grid);
  std::vector<StageTarget> missions;
  for (const StageTarget& t : ReadMissionTargets()) {
    if (!TargetDone(t)) missions.push_back(t);
  }
  if (missions.empty()) return TakePlan(view, RoutePlan{}, 0.0f);
  RouteSettings route = _style.route;
  route.wantLife = view.GetCrashCount() > 0;
  const Pose2 pose = ReadBusPose(player, _shape);
  // The search reads only copies of what the stage looks like now; the scene is not touched.
  auto search = [grid = _grid, shape = _shape, route, pose, direction = _lastDirection, missions,
                 pickups = ReadPickups()]() {
    RoutePlanner planner(grid, shape, route);
    return planner.Plan(pose, direction, missions, pickups);
  };
  if (_options.planOnWorker) {
    _pendingPlan = std::async(std::launch::async, std::move(search));
    return false;
  }
  RoutePlan plan = search();
  return TakePlan(view, std::move(plan), std::chrono::duration<float>(Clock::now() - _planStarted).count());
}

bool AutopilotDriver::TakePlan(GameView& view, RoutePlan plan, float seconds) {
  _plan = std::move(plan);
  _report.planSeconds += seconds;
  ++_report.replans;
  Log::Info("Autopilot: at " + std::to_string(_report.gameTime) + " s plan " + std::to_string(_report.replans) + " took " + std::to_string(seconds) + " s, " +
            std::to_string(_plan.expansions) + " expansions, " + std::to_string(_plan.path.size()) + " points" +
            (_plan.ok ? "" : ", failed: " + _plan.detail));
  if (!_plan.ok) {
    _report.detail = _plan.detail;
    // The stage does not change by waiting much longer: after a while give up and say why.
    if (++_failedPlans >= kMaxFailedPlans) Finish(&view, "no plan: " + _plan.detail);
    if (!_finished) _retryInSeconds = 1.0f;
    return false;
  }
  _failedPlans = 0;
  _report.detail.clear();
  _tracker.SetPath(_plan.path, _shape, _style.tracker);
  _phase = Phase::Driving;
  _needPlan = false;
  _stoppedSeconds = 0.0f;
  return true;
}

void AutopilotDriver::LogCrash() const {
  // What the bus touched, for whoever tunes the driving or the stage.
  const Transform* bus = _player->transform();
  const glm::vec3 p = bus->position();
  std::string near;
  const glm::vec3 half(_shape.halfWidth + 0.3f, 1.5f, 0.5f * (_shape.front + _shape.rear) + 0.3f);
  const glm::quat rotation = bus->rotation();
  for (Collider* c : Physics::OverlapBox(p + glm::vec3(0.0f, 1.6f, 0.0f), half, rotation, Physics::AllLayers,
                                         QueryTriggerInteraction::Ignore)) {
    if (IsUnder(c->transform(), bus) || c->gameObject()->layer() == Layers::NameToLayer("Ground")) continue;
    near += " " + c->gameObject()->name();
  }
  Log::Info("Autopilot: crash at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") speed " +
            std::to_string(ReadBusSpeed(*_player.get())) + ", touching:" + (near.empty() ? " nothing" : near));
}

void AutopilotDriver::Brake() {
  _controls.SetPedal(PEDAL_BRAKE);
}

float AutopilotDriver::SpeedAllowedByTraffic(const Pose2& pose, float speed) const {
  const Transform* busRoot = _player.get() != nullptr ? _player->transform() : nullptr;
  const float stopping = speed * speed / (2.0f * _style.tracker.braking);
  std::vector<Pose2> ahead = _tracker.Ahead(std::max(stopping + 4.0f, 9.0f));
  ahead.insert(ahead.begin(), pose);
  const float halfLength = 0.5f * (_shape.front + _shape.rear);
  const float centreOffset = 0.5f * (_shape.front - _shape.rear);
  const int gateLayer = Layers::NameToLayer("HitObject");
  float allowed = std::numeric_limits<float>::max();
  float travelled = 0.0f;
  for (size_t i = 0; i < ahead.size(); ++i) {
    const Pose2& p = ahead[i];
    if (i > 0) travelled += std::hypot(p.x - ahead[i - 1].x, p.z - ahead[i - 1].z);
    const glm::vec3 centre(p.x + std::sin(p.heading) * centreOffset, 1.4f, p.z + std::cos(p.heading) * centreOffset);
    const glm::quat rotation = glm::angleAxis(p.heading, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 half(_shape.halfWidth + 0.35f, 1.0f, halfLength + 0.4f);
    for (Collider* c : Physics::OverlapBox(centre, half, rotation, Physics::AllLayers, QueryTriggerInteraction::Ignore)) {
      GameObject* go = c->gameObject();
      if (busRoot != nullptr && IsUnder(go->transform(), busRoot)) continue;
      if (!IsDynamicObstacle(go)) continue;
      if (go->layer() == gateLayer) {
        // A gate opens once the bus is close: roll up to it slowly, stop just short of the
        // arm and wait for it to rise.
        allowed = std::min(allowed, travelled < 0.7f ? 0.0f : 1.2f);
      } else if (travelled <= stopping + 4.0f) {
        return 0.0f;
      }
    }
  }
  return allowed;
}

void AutopilotDriver::Drive(GameView& view) {
  PlayerController& player = *_player.get();
  const Pose2 pose = ReadBusPose(player, _shape);
  const float speed = ReadBusSpeed(player);
  if (_tracker.finished()) {
    if (_plan.endsInSlot) {
      _phase = Phase::Parking;
      Park(view);
    } else {
      // Everything up to here is done; look at what is left.
      _needPlan = true;
      Brake();
    }
    return;
  }
  const TrackerCommand cmd = _tracker.Update(pose, speed);
  if (cmd.offPath) {
    Log::Info("Autopilot: off the path by " + std::to_string(cmd.crossTrack) + " m at (" + std::to_string(pose.x) + ", " +
              std::to_string(pose.z) + "), segment " + std::to_string(_tracker.segmentIndex()) + " of " +
              std::to_string(_tracker.segmentCount()) + " starting at (" + std::to_string(_tracker.segment().front().pose.x) +
              ", " + std::to_string(_tracker.segment().front().pose.z) + "), planning again");
    _needPlan = true;
    Brake();
    return;
  }
  // A last look before the body gets there: where the bus will be in half a second on its
  // present speed and steering. If that touches something, stop and plan again.
  if (std::fabs(speed) > 0.3f && _grid.PoseFree(pose, _shape, 0.02f)) {
    const float curvature = std::tan(player.lastSteerAngle() * 0.017453292f) / _shape.wheelbase;
    const float reach = std::fabs(speed) * 0.5f + 0.3f;
    Pose2 next = pose;
    const float step = speed > 0.0f ? 0.25f : -0.25f;
    for (float d = 0.0f; d < reach; d += 0.25f) {
      next.x += std::sin(next.heading) * step;
      next.z += std::cos(next.heading) * step;
      next.heading += curvature * step;
      if (!_grid.PoseFree(next, _shape, 0.02f)) {
        Log::Info("Autopilot: about to touch something at (" + std::to_string(next.x) + ", " +
                  std::to_string(next.z) + "), stopping to plan again");
        _needPlan = true;
        Brake();
        return;
      }
    }
  }
  const int wantGear = cmd.direction > 0 ? GEAR_FORWARD : GEAR_REVERSE;
  const float dt = std::max(Time::deltaTime(), 1e-4f);
  const float wheelStep = _style.wheelDegreesPerSecond * dt;
  _controls.SetWheel(WheelForSteer(cmd.steerDegrees, player.maxSteeringAngle), wheelStep);
  if (_controls.gear() != wantGear) {
    Brake();
    if (std::fabs(speed) < 0.2f) _controls.SetGear(wantGear);
    return;
  }
  if (cmd.segmentEnd) {
    Brake();
    if (std::fabs(speed) < 0.1f) {
      _lastDirection = cmd.direction;
      _tracker.NextSegment();
    }
    return;
  }
  _lastDirection = cmd.direction;
  float target = cmd.targetSpeed;
  const float trafficSpeed = SpeedAllowedByTraffic(pose, std::fabs(speed));
  target = std::min(target, trafficSpeed);
  if (trafficSpeed <= 0.0f) {
    target = 0.0f;
    if (_blockedSeconds < 5.0f && _blockedSeconds + dt >= 5.0f) {
      Log::Info("Autopilot: waiting for traffic at (" + std::to_string(pose.x) + ", " + std::to_string(pose.z) + ")");
    }
    _blockedSeconds += dt;
  } else {
    _blockedSeconds = 0.0f;
  }
  // How hard the driver pulls away: the wanted speed rises no faster than the style allows.
  _speedCommand = std::min(target, std::max(_speedCommand, std::max(0.0f, speed * static_cast<float>(cmd.direction))) +
                                       _style.pullAway * dt);
  target = std::min(target, _speedCommand);
  const float along = speed * static_cast<float>(cmd.direction);
  // Pressing on without moving: something holds the bus. Plan again from here.
  if (target > 0.5f && std::fabs(speed) < 0.15f) {
    _stuckSeconds += dt;
    if (_stuckSeconds > 2.5f) {
      Log::Info("Autopilot: stuck at (" + std::to_string(pose.x) + ", " + std::to_string(pose.z) + "), backing off");
      _stuckSeconds = 0.0f;
      StartBackOff(-cmd.direction);
      return;
    }
  } else {
    _stuckSeconds = 0.0f;
  }
  int pedal = PEDAL_NONE;
  if (target <= 0.0f || along < -0.3f) {
    pedal = PEDAL_BRAKE;
  } else if (along < target - 0.3f) {
    pedal = PEDAL_ACCEL;
  } else if (along > target + 0.3f) {
    pedal = PEDAL_BRAKE;
  }
  _controls.SetPedal(pedal);
}

void AutopilotDriver::StartBackOff(int direction) {
  _phase = Phase::BackingOff;
  _backOffDirection = direction;
  _backOffSeconds = 0.0f;
  if (_player.get() != nullptr) _backOffFrom = ReadBusPose(*_player.get(), _shape);
  _needPlan = true;
}

void AutopilotDriver::BackOff() {
  PlayerController& player = *_player.get();
  const float speed = ReadBusSpeed(player);
  const Pose2 pose = ReadBusPose(player, _shape);
  const float dt = std::max(Time::deltaTime(), 1e-4f);
  _backOffSeconds += dt;
  const float moved = std::hypot(pose.x - _backOffFrom.x, pose.z - _backOffFrom.z);
  const int wantGear = _backOffDirection > 0 ? GEAR_FORWARD : GEAR_REVERSE;
  _controls.SetWheel(0.0f, _style.wheelDegreesPerSecond * dt);
  if (moved > 1.5f || _backOffSeconds > 4.0f) {
    Brake();
    if (std::fabs(speed) < 0.1f) {
      _lastDirection = _backOffDirection;
      _phase = Phase::Driving;  // _needPlan is set: the next frame plans from here
    }
    return;
  }
  if (_controls.gear() != wantGear) {
    Brake();
    if (std::fabs(speed) < 0.2f) _controls.SetGear(wantGear);
    return;
  }
  _controls.SetPedal(speed * static_cast<float>(_backOffDirection) < 0.8f ? PEDAL_ACCEL : PEDAL_NONE);
}

void AutopilotDriver::Park(GameView& view) {
  PlayerController& player = *_player.get();
  Brake();
  const float speed = ReadBusSpeed(player);
  if (TargetDone(_plan.slot)) {
    // The slot took the bus: on to the next mission.
    _needPlan = true;
    _phase = Phase::Driving;
    _parkAttempts = 0;
    return;
  }
  if (std::fabs(speed) > 0.05f) return;
  _stoppedSeconds += Time::deltaTime();
  if (view.isOnParkingArea()) {
    _controls.SetGear(GEAR_PARK);
    return;
  }
  if (_stoppedSeconds < 0.5f) return;
  // Stopped but not inside: try the way in again from here.
  ++_parkAttempts;
  Log::Info("Autopilot: not inside the slot " + _plan.slot.name + ", attempt " + std::to_string(_parkAttempts));
  if (_parkAttempts > kMaxParkAttempts) {
    _retryInSeconds = 2.0f;
    _parkAttempts = 0;
  }
  _needPlan = true;
  _phase = Phase::Driving;
}

}  // namespace dm::game
