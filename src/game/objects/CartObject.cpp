/*
 * Builds one endless tween timeline in Start (drive, hide, wait, show) and lets Update play or
 * pause it to follow _isRun. A hit by the bus only clears that flag, so the pause comes with the
 * next Update.
 */
#include "game/objects/CartObject.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/FieldVisitor.h"
#include "engine/physics/Collision.h"
#include "engine/tween/Tweening.h"
#include "game/objects/ObjectUtil.h"

namespace dm::game {

void CartObject::Start() {
  // Keeps zero out of the division below. The sequence then stays empty, which Update takes as
  // nothing to drive.
  if (_moveVelo <= 0.0f) {
    Log::Warning("CartObject " + name() + ": speed " + std::to_string(_moveVelo) + " is not positive; it stays put");
    return;
  }
  // A distance of 10 at speed 2 takes 5 s; the easing makes 2 the average speed, not a constant
  // one.
  _moveTime = _distance / _moveVelo;
  Transform* cart = transform();
  GameObject* object = gameObject();
  const glm::vec3 end = cart->localPosition() + _distance * cart->forward();
  _mySequence = Tweens::Sequence();
  // The wait is a tween that moves nothing, so the timeline keeps its length while the
  // cart is hidden. Each loop starts again from the cart's first position.
  _mySequence.Append(DOLocalMove(cart, end, _moveTime).SetEase(Ease::InOutSine))
      .AppendCallback([object] { object->SetActive(false); })
      .Append(Tweens::Float(0.0f, 1.0f, _waitTime, [](float) {}).SetEase(Ease::Linear))
      .AppendCallback([object] { object->SetActive(true); })
      .SetLoops(-1)
      .SetLink(object);
}

void CartObject::Update() {
  if (!_mySequence) return;
  if (_isRun) {
    // Asking for the state first means Play and Pause are called only when it has to change.
    if (!_mySequence.IsPlaying()) _mySequence.Play();
  } else if (_mySequence.IsPlaying()) {
    _mySequence.Pause();
  }
}

void CartObject::OnDestroy() { _mySequence.Kill(); }

void CartObject::OnCollisionEnter(const Collision& collision) {
  if (objects::IsPlayer(collision)) _isRun = false;
}

void CartObject::Fields(FieldVisitor& visitor) {
  visitor.Field("_moveVelo", _moveVelo);
  visitor.Field("_waitTime", _waitTime);
  visitor.Field("_distance", _distance);
  visitor.Field("_isRun", _isRun);
}

}  // namespace dm::game
