/*
 * Steps a state machine whose states each play a clip on the object's transform. Update passes the
 * frame time to Step, which enters state 0 on its first run, advances the state's time, takes at
 * most one transition and then applies the clip of whichever state is current. Enter resets the
 * time, captures the pose and notifies the behaviours. Animation is the simpler player, with one
 * clip and no states.
 */
#include "game/objects/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/FieldVisitor.h"
#include "game/objects/StateMachineBehaviour.h"

namespace dm::game {

void AnimatorTransition::Fields(FieldVisitor& visitor) {
  visitor.Field("to", to);
  visitor.Field("parameter", parameter);
  visitor.Field("value", value);
  visitor.Field("onEnd", onEnd);
}

void AnimatorState::Fields(FieldVisitor& visitor) {
  visitor.Field("name", name);
  visitor.Field("clip", clip);
  visitor.Field("fromCurrent", fromCurrent);
  visitor.Field("transitions", transitions);
}

int Animator::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Animator::FindParameter(const std::string& name) const {
  const auto it = std::find(parameters.begin(), parameters.end(), name);
  return it == parameters.end() ? -1 : static_cast<int>(it - parameters.begin());
}

void Animator::SetBool(const std::string& name, bool value) {
  const int index = FindParameter(name);
  if (index < 0) {
    // The flag belongs to the animator, not to the name: after one unknown name, further ones are
    // ignored silently.
    if (!_warnedUnknown) Log::Warning("Animator on " + this->name() + ": no parameter \"" + name + "\"");
    _warnedUnknown = true;
    return;
  }
  // Brings the values up to the parameter count when parameters were added without Fields reading
  // them; new slots start false.
  _values.resize(parameters.size(), false);
  _values[static_cast<size_t>(index)] = value;
}

bool Animator::GetBool(const std::string& name) const {
  const int index = FindParameter(name);
  // An unknown or never set parameter reads as false, so a transition that wants false from it
  // passes.
  return index >= 0 && static_cast<size_t>(index) < _values.size() && _values[static_cast<size_t>(index)];
}

const std::string& Animator::currentState() const {
  // Static, so that the returned reference stays valid after the call.
  static const std::string kNone;
  return _current >= 0 ? states[static_cast<size_t>(_current)].name : kNone;
}

void Animator::NotifyBehaviours(const std::string& stateName, bool entering) {
  for (StateMachineBehaviour* behaviour : gameObject()->GetComponents<StateMachineBehaviour>()) {
    if (behaviour->state != stateName) continue;
    if (entering) {
      behaviour->OnStateEnter(*this, stateName);
    } else {
      behaviour->OnStateExit(*this, stateName);
    }
  }
}

void Animator::Enter(int state) {
  // The exit call comes while `_current` is still the old state, and the enter call after state,
  // time and pose are all set, so behaviours that query the animator see matching values. The very
  // first entry has no state to leave.
  if (_current >= 0) NotifyBehaviours(states[static_cast<size_t>(_current)].name, false);
  _current = state;
  _stateTime = 0.0f;
  _entryPose = CaptureLocalPose(*transform());
  NotifyBehaviours(states[static_cast<size_t>(_current)].name, true);
}

void Animator::Update() { Step(Time::deltaTime()); }

void Animator::Step(float dt) {
  if (states.empty()) return;
  if (_current < 0) Enter(0);
  _stateTime += dt;
  const AnimatorState& state = states[static_cast<size_t>(_current)];
  // A looping clip never counts as ended. A non-looping clip without keys has length 0 and has
  // ended at once, so its `onEnd` transitions can fire on the first step.
  const bool ended = !state.clip.loop && _stateTime >= state.clip.length();
  for (const AnimatorTransition& transition : state.transitions) {
    if (!transition.parameter.empty() && GetBool(transition.parameter) != transition.value) continue;
    if (transition.onEnd && !ended) continue;
    const int next = FindState(transition.to);
    // A target name that matches no state is skipped, and later transitions still get their
    // chance.
    if (next < 0) continue;
    Enter(next);
    break;
  }
  // Looked up again because Enter may have changed the state. After a change the new clip is
  // applied at time 0 in the same step, which with `fromCurrent` is the pose just captured.
  const AnimatorState& now = states[static_cast<size_t>(_current)];
  now.clip.Apply(*transform(), _stateTime, now.fromCurrent ? &_entryPose : nullptr);
}

void Animator::Fields(FieldVisitor& visitor) {
  visitor.Field("parameters", parameters);
  visitor.Field("states", states);
  // Newly read parameters all start false, with one value for each name.
  if (visitor.IsReading()) _values.assign(parameters.size(), false);
}

void Animation::Update() {
  // Time only adds up here; the wrapping is done in Apply and depends on `clip.loop`. Without it
  // the last key is held.
  _time += Time::deltaTime();
  clip.Apply(*transform(), _time);
}

void Animation::Fields(FieldVisitor& visitor) { visitor.Field("clip", clip); }

}  // namespace dm::game
