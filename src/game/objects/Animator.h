#pragma once
// A small state machine of keyframed clips driven by bool parameters, enough for the
// stage objects: a gate arm that rises while "isOpen" holds, a coin that spins until
// "isCatch" makes it jump and vanish.
//
// The first state is the entry state. Each frame (game time) the current state's clip
// advances; then the first transition of the state whose conditions hold is taken: its
// bool parameter has the wanted value (when it names one) and, with `onEnd`, the state's
// clip has played to its end. A state with `fromCurrent` starts its clip from the pose the
// object stands in, so a gate closing mid-rise does not jump. StateMachineBehaviours on the
// same object hear their state being entered and left. A disabled animator holds still.
//
// Prefab fields: "parameters": ["isOpen"], "states": [{"name": "Closed", "clip": {...},
// "fromCurrent": false, "transitions": [{"to": "Opening", "parameter": "isOpen",
// "value": true, "onEnd": false}]}, ...].
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/objects/AnimationClip.h"

namespace dm::game {

struct AnimatorTransition {
  std::string to;
  std::string parameter;  // empty: no parameter condition
  bool value = true;
  bool onEnd = false;
  void Fields(FieldVisitor& visitor);
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  bool fromCurrent = false;
  std::vector<AnimatorTransition> transitions;
  void Fields(FieldVisitor& visitor);
};

class Animator : public Component {
  DM_COMPONENT(Animator)

 public:
  std::vector<std::string> parameters;
  std::vector<AnimatorState> states;

  // Unknown parameter names are logged once and ignored.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Empty before the first update and for an animator without states.
  const std::string& currentState() const;
  float stateTime() const { return _stateTime; }

  void Update() override;
  void Fields(FieldVisitor& visitor) override;

  // Advances by `dt` seconds (Update passes the frame time).
  void Step(float dt);

 private:
  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;
  void Enter(int state);
  void NotifyBehaviours(const std::string& stateName, bool entering);

  std::vector<bool> _values;
  int _current = -1;
  float _stateTime = 0.0f;
  LocalPose _entryPose;
  bool _warnedUnknown = false;
};

// The legacy single-clip player: loops its clip for as long as it is enabled.
class Animation : public Component {
  DM_COMPONENT(Animation)

 public:
  AnimationClip clip;

  void Update() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  float _time = 0.0f;
};

}  // namespace dm::game
