/*
 * Builds tweens that move, turn, scale, punch or shake a Transform, or send it along a path. Each
 * public DO function picks a space and a name for the log, then passes to one shared builder. The
 * builder checks the transform, wraps it in a getter and a setter, starts the tween and ties it to
 * the transform and its game object through Bind. With no usable transform the caller gets an
 * empty Tween and the log gets an error.
 */
#include "engine/tween/TransformTweens.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/PathTweener.h"
#include "engine/tween/TweenStart.h"
#include "engine/tween/Tweeners.h"
#include "engine/tween/Tweens.h"

namespace dm {
namespace {

// Has to pass before Bind runs, as Bind reads the game object through the pointer. The name ends
// up in the message, for example "DOMoveX: no transform to tween".
bool CheckTransform(const Transform* transform, const char* what) {
  if (transform != nullptr && transform->gameObject() != nullptr) return true;
  Log::Error(std::string(what) + ": no transform to tween");
  return false;
}

// Kill by transform finds it; it stops with the object.
Tween Bind(Tween tween, Transform* transform) {
  return tween.SetTarget(transform).SetLink(transform->gameObject());
}

// Selects which vector of the transform Read and Write work on, so that one builder serves all
// three. Both switches need a case for any value added here: without one, Read gives zero and
// Write does nothing.
enum class Space3 { World, Local, Scale };

glm::vec3 Read(const Transform* t, Space3 space) {
  switch (space) {
    case Space3::World: return t->position();
    case Space3::Local: return t->localPosition();
    // Scale is the local one, so scale tweens do not take the parent's scale into account.
    case Space3::Scale: return t->localScale();
  }
  return glm::vec3(0.0f);
}

void Write(Transform* t, Space3 space, const glm::vec3& v) {
  switch (space) {
    case Space3::World: t->SetPosition(v); break;
    case Space3::Local: t->SetLocalPosition(v); break;
    case Space3::Scale: t->SetLocalScale(v); break;
  }
}

Tween VectorTween(Transform* t, Space3 space, const glm::vec3& end, float duration, const char* what) {
  if (!CheckTransform(t, what)) return Tween();
  // The lambdas keep the raw pointer and use it on later frames. They depend on the link set in
  // Bind to end the tween along with the object.
  return Bind(Tweens::To([t, space] { return Read(t, space); },
                         [t, space](const glm::vec3& v) { Write(t, space, v); }, end, duration),
              t);
}

// One axis of a vector; the other two are left as they are on every step.
Tween AxisTween(Transform* t, Space3 space, int axis, float end, float duration, const char* what) {
  if (!CheckTransform(t, what)) return Tween();
  return Bind(Tweens::To([t, space, axis] { return Read(t, space)[axis]; },
                         [t, space, axis](const float& v) {
                           // The vector is read afresh on each step, not remembered from the
                           // start. This lets DOMoveX and DOMoveY run on the same transform
                           // together: each writes back the other's latest value. A DOMove running
                           // beside them would overwrite all three axes.
                           glm::vec3 p = Read(t, space);
                           p[axis] = v;
                           Write(t, space, p);
                         },
                         end, duration),
              t);
}

// The target is given as Euler angles while the getter and setter deal in quaternions. The mode
// goes along to ToRotation, whereas QuaternionTween has no mode to pass.
Tween EulerTween(Transform* t, bool local, const glm::vec3& end, float duration, RotateMode mode, const char* what) {
  if (!CheckTransform(t, what)) return Tween();
  if (local) {
    return Bind(Tweens::ToRotation([t] { return t->localRotation(); },
                                   [t](const glm::quat& q) { t->SetLocalRotation(q); }, end, duration, mode),
                t);
  }
  return Bind(Tweens::ToRotation([t] { return t->rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, end,
                                 duration, mode),
              t);
}

Tween QuaternionTween(Transform* t, bool local, const glm::quat& end, float duration, const char* what) {
  if (!CheckTransform(t, what)) return Tween();
  // Getter and setter must use the same space; reading local and writing world would turn a child
  // of a rotated parent wrongly.
  if (local) {
    return Bind(Tweens::ToQuaternion([t] { return t->localRotation(); },
                                     [t](const glm::quat& q) { t->SetLocalRotation(q); }, end, duration),
                t);
  }
  return Bind(Tweens::ToQuaternion([t] { return t->rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); },
                                   end, duration),
              t);
}

Tween VibrationTween(Transform* t, Space3 space, const detail::VibrationTweener::Shape& shape, float duration,
                     const char* what) {
  if (!CheckTransform(t, what)) return Tween();
  // Punches and shakes have no end value to give to Tweens::To, so the tweener is built here from
  // its shape and started directly.
  return Bind(detail::StartTween(std::make_shared<detail::VibrationTweener>(
                  [t, space] { return Read(t, space); }, [t, space](const glm::vec3& v) { Write(t, space, v); },
                  shape, duration)),
              t);
}

Tween PathTween(Transform* t, bool local, std::vector<glm::vec3> waypoints, float duration, PathType type,
                PathMode mode, int resolution, const char* what) {
  if (!CheckTransform(t, what)) return Tween();
  const Space3 space = local ? Space3::Local : Space3::World;
  auto core = std::make_shared<detail::PathTweener>([t, space] { return Read(t, space); },
                                                    [t, space](const glm::vec3& v) { Write(t, space, v); },
                                                    std::move(waypoints), duration, type, mode, resolution);
  // The rotation setter follows the space of the position, so a local path also turns the object
  // locally. It is not called until a look-ahead of 0 or more is set on the tweener, whose default
  // is -1.
  if (local) {
    core->SetRotationSetter([t](const glm::quat& q) { t->SetLocalRotation(q); });
  } else {
    core->SetRotationSetter([t](const glm::quat& q) { t->SetRotation(q); });
  }
  // This gives up the local pointer, so the rotation setter has to be in place before it.
  return Bind(detail::StartTween(std::move(core)), t);
}

}  // namespace

// World space; the DOLocal functions do the same relative to the parent.
Tween DOMove(Transform* t, const glm::vec3& end, float d) { return VectorTween(t, Space3::World, end, d, "DOMove"); }
// The axis number indexes the vector: 0 is x, 1 is y and 2 is z.
Tween DOMoveX(Transform* t, float end, float d) { return AxisTween(t, Space3::World, 0, end, d, "DOMoveX"); }
Tween DOMoveY(Transform* t, float end, float d) { return AxisTween(t, Space3::World, 1, end, d, "DOMoveY"); }
Tween DOMoveZ(Transform* t, float end, float d) { return AxisTween(t, Space3::World, 2, end, d, "DOMoveZ"); }

Tween DOLocalMove(Transform* t, const glm::vec3& end, float d) {
  return VectorTween(t, Space3::Local, end, d, "DOLocalMove");
}
Tween DOLocalMoveX(Transform* t, float end, float d) { return AxisTween(t, Space3::Local, 0, end, d, "DOLocalMoveX"); }
Tween DOLocalMoveY(Transform* t, float end, float d) { return AxisTween(t, Space3::Local, 1, end, d, "DOLocalMoveY"); }
Tween DOLocalMoveZ(Transform* t, float end, float d) { return AxisTween(t, Space3::Local, 2, end, d, "DOLocalMoveZ"); }

Tween DORotate(Transform* t, const glm::vec3& endEuler, float d, RotateMode mode) {
  return EulerTween(t, false, endEuler, d, mode, "DORotate");
}
Tween DOLocalRotate(Transform* t, const glm::vec3& endEuler, float d, RotateMode mode) {
  return EulerTween(t, true, endEuler, d, mode, "DOLocalRotate");
}
Tween DORotateQuaternion(Transform* t, const glm::quat& end, float d) {
  return QuaternionTween(t, false, end, d, "DORotateQuaternion");
}
Tween DOLocalRotateQuaternion(Transform* t, const glm::quat& end, float d) {
  return QuaternionTween(t, true, end, d, "DOLocalRotateQuaternion");
}

Tween DOScale(Transform* t, const glm::vec3& end, float d) { return VectorTween(t, Space3::Scale, end, d, "DOScale"); }
// Uniform scale: an end of 2 becomes (2, 2, 2), so a transform with uneven scale ends up even.
Tween DOScale(Transform* t, float end, float d) { return VectorTween(t, Space3::Scale, glm::vec3(end), d, "DOScale"); }
Tween DOScaleX(Transform* t, float end, float d) { return AxisTween(t, Space3::Scale, 0, end, d, "DOScaleX"); }
Tween DOScaleY(Transform* t, float end, float d) { return AxisTween(t, Space3::Scale, 1, end, d, "DOScaleY"); }
Tween DOScaleZ(Transform* t, float end, float d) { return AxisTween(t, Space3::Scale, 2, end, d, "DOScaleZ"); }

// Randomness and fadeOut keep the defaults of Shape, as only shakes set them here.
Tween DOPunchScale(Transform* t, const glm::vec3& punch, float d, int vibrato, float elasticity) {
  detail::VibrationTweener::Shape shape;
  shape.kind = detail::VibrationTweener::Kind::Punch;
  shape.strength = punch;
  shape.vibrato = vibrato;
  shape.elasticity = elasticity;
  return VibrationTween(t, Space3::Scale, shape, d, "DOPunchScale");
}

// Works on the local position, unlike DOMove, so the punch direction is read in the parent's axes.
Tween DOPunchPosition(Transform* t, const glm::vec3& punch, float d, int vibrato, float elasticity) {
  detail::VibrationTweener::Shape shape;
  shape.kind = detail::VibrationTweener::Kind::Punch;
  shape.strength = punch;
  shape.vibrato = vibrato;
  shape.elasticity = elasticity;
  return VibrationTween(t, Space3::Local, shape, d, "DOPunchPosition");
}

// Also in local space. The duration comes before the strength here, the other way round from the
// punches.
Tween DOShakePosition(Transform* t, float d, const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
  detail::VibrationTweener::Shape shape;
  shape.kind = detail::VibrationTweener::Kind::Shake;
  shape.strength = strength;
  shape.vibrato = vibrato;
  shape.randomness = randomness;
  shape.fadeOut = fadeOut;
  return VibrationTween(t, Space3::Local, shape, d, "DOShakePosition");
}

Tween DOShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  // The explicit glm::vec3 selects the vector overload; a strength of 0.5 shakes by (0.5, 0.5,
  // 0.5).
  return DOShakePosition(t, d, glm::vec3(strength), vibrato, randomness, fadeOut);
}

// The waypoints are taken by value and moved on down to the tweener, so a caller can hand over a
// temporary list without a copy.
Tween DOPath(Transform* t, std::vector<glm::vec3> waypoints, float d, PathType type, PathMode mode, int resolution) {
  return PathTween(t, false, std::move(waypoints), d, type, mode, resolution, "DOPath");
}

Tween DOLocalPath(Transform* t, std::vector<glm::vec3> waypoints, float d, PathType type, PathMode mode,
                  int resolution) {
  return PathTween(t, true, std::move(waypoints), d, type, mode, resolution, "DOLocalPath");
}

// Works through the target that Bind sets. Moves, turns and scales all carry the same transform as
// their target, so this call does not tell them apart.
int DOKill(Transform* t, bool complete) { return Tweens::Kill(t, complete); }

}  // namespace dm
