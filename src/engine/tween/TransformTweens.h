#pragma once
// Tweens of a Transform's position, rotation and scale. Each one has the transform as
// its target (Tweens::Kill(transform) / DOKill stop it) and dies with the transform's
// GameObject. A null transform gives an empty handle and a log line.
//
//   DOLocalMove(transform(), forward * 5.0f, 2.0f).SetRelative().SetEase(Ease::InOutSine);
//   DOScale(button, {1.05f, 1.05f, 1.0f}, 0.05f).SetLoops(2, LoopType::Yoyo);
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace dm {

class Transform;

// World position.
Tween DOMove(Transform* transform, const glm::vec3& endValue, float duration);
Tween DOMoveX(Transform* transform, float endValue, float duration);
Tween DOMoveY(Transform* transform, float endValue, float duration);
Tween DOMoveZ(Transform* transform, float endValue, float duration);
// Position relative to the parent.
Tween DOLocalMove(Transform* transform, const glm::vec3& endValue, float duration);
Tween DOLocalMoveX(Transform* transform, float endValue, float duration);
Tween DOLocalMoveY(Transform* transform, float endValue, float duration);
Tween DOLocalMoveZ(Transform* transform, float endValue, float duration);

// Rotation to Euler angles in degrees (world, or relative to the parent).
Tween DORotate(Transform* transform, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* transform, const glm::vec3& endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* transform, const glm::quat& endValue, float duration);
Tween DOLocalRotateQuaternion(Transform* transform, const glm::quat& endValue, float duration);

// Local scale.
Tween DOScale(Transform* transform, const glm::vec3& endValue, float duration);
Tween DOScale(Transform* transform, float endValue, float duration);
Tween DOScaleX(Transform* transform, float endValue, float duration);
Tween DOScaleY(Transform* transform, float endValue, float duration);
Tween DOScaleZ(Transform* transform, float endValue, float duration);

// Springs out by `punch` and swings back to where it was (local values).
Tween DOPunchScale(Transform* transform, const glm::vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DOPunchPosition(Transform* transform, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
// Shakes about its local position, about `vibrato` times per second, and ends there.
Tween DOShakePosition(Transform* transform, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakePosition(Transform* transform, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

// Along waypoints (world, or relative to the parent), starting from where the object
// stands; `resolution` samples per segment measure a curved path. SetLookAt on the
// handle turns the object along the way, SetPathClosed returns it to its start.
Tween DOPath(Transform* transform, std::vector<glm::vec3> waypoints, float duration,
             PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int resolution = 10);
Tween DOLocalPath(Transform* transform, std::vector<glm::vec3> waypoints, float duration,
                  PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int resolution = 10);

// Kills the tweens of this transform; returns how many.
int DOKill(Transform* transform, bool complete = false);

}  // namespace dm
