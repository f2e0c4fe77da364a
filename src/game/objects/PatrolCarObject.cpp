/*
 * Builds the whole timetable once, in Start, as a looping tween sequence that Update only plays or
 * pauses. The trigger handlers do not touch the sequence; they set _isRun and _delayTime, and
 * Update acts on both. Pausing keeps the place within the leg, so the car goes on from where it
 * halted.
 */
#include "game/objects/PatrolCarObject.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweening.h"
#include "game/objects/ObjectUtil.h"
#include "game/objects/WheelSpin.h"
#include "game/stage/MetaInfo.h"

namespace dm::game {

void PatrolCarObject::Start() {
  if (_moveVelo <= 0.0f) {
    Log::Warning("PatrolCarObject " + name() + ": speed " + std::to_string(_moveVelo) + " is not positive; it stays put");
    return;
  }
  // A distance of 6 at speed 2 gives 3 seconds a leg. This is the average speed, as the sine
  // easing starts and ends slowly and runs faster in the middle.
  _moveTime = _distance / _moveVelo;
  Transform* car = transform();
  const glm::vec3 start = car->localPosition();
  const glm::vec3 end = start + _distance * car->forward();
  _mySequence = Tweens::Sequence();
  _mySequence.AppendInterval(_waitTime)
      .Append(DOLocalMove(car, end, _moveTime).SetEase(Ease::InOutSine))
      .AppendInterval(_waitTime)
      .Append(DOLocalMove(car, start, _moveTime).SetEase(Ease::InOutSine))
      .SetLoops(-1)
      .SetLink(gameObject())
      .OnUpdate([car] {
        if (car->childCount() > 0) SpinWheels(*car, *car->GetChild(0));
      });
}

void PatrolCarObject::Update() {
  _delayTime = std::max(_delayTime - Time::deltaTime(), 0.0f);
  // There is no sequence when Start gave up on a speed that is not positive.
  if (!_mySequence) return;
  // Comparing with exactly zero works because the countdown above is clamped to it.
  if (_isRun && _delayTime == 0.0f) {
    if (!_mySequence.IsPlaying()) _mySequence.Play();
  } else if (_mySequence.IsPlaying()) {
    _mySequence.Pause();
  }
}

void PatrolCarObject::OnDestroy() { _mySequence.Kill(); }

bool PatrolCarObject::IsHaltingLayer(const Collider& other) {
  return objects::IsOnLayer(other.gameObject(), "Player") || objects::IsOnLayer(other.gameObject(), "PatrolStop");
}

void PatrolCarObject::Halt() {
  _isRun = false;
  _delayTime = MetaInfo::patrolCarDelay;
}

void PatrolCarObject::OnTriggerEnter(Collider& other) {
  if (IsHaltingLayer(other)) Halt();
}

// Reloading the delay during contact makes the countdown run from the last contact. It also halts
// the car again when one body has left and another is still inside.
void PatrolCarObject::OnTriggerStay(Collider& other) {
  if (IsHaltingLayer(other)) Halt();
}

void PatrolCarObject::OnTriggerExit(Collider& other) {
  // With _isLive false nothing here sets _isRun back to true, so the first halt is final.
  if (IsHaltingLayer(other) && _isLive) _isRun = true;
}

void PatrolCarObject::Fields(FieldVisitor& visitor) {
  visitor.Field("_moveVelo", _moveVelo);
  visitor.Field("_waitTime", _waitTime);
  visitor.Field("_distance", _distance);
  visitor.Field("_isRun", _isRun);
  visitor.Field("_isLive", _isLive);
}

}  // namespace dm::game
