#pragma once
// What a crash shows on the in-game screen beside its sound: a red flash along the edge of
// the screen on the side of the bus that was hit, and the heart that was lost bursting (it
// swells and fades with a pop) before the lives panel shows it empty. The camera's jolt is
// the follower's (CameraTraking::Shake).
//
// Widgets of the in-game view's template: "pnlHitFlash" with the edge flashes "hitLeft",
// "hitRight", "hitFront" (the top edge) and "hitBack" (the bottom edge); under each life of
// "pnlLife" a second child "pop", the heart that bursts.
#include <array>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace dm {
class Image;
class Transform;
}  // namespace dm

namespace dm::game {

enum class HitSide { Left = 0, Right = 1, Front = 2, Back = 3 };

class CrashFeedback {
 public:
  static constexpr float kFlashAlpha = 0.85f;
  static constexpr float kFlashSeconds = 0.45f;
  static constexpr float kPopScale = 1.8f;
  static constexpr float kPopSeconds = 0.35f;
  static constexpr const char* kPopSound = "Sounds/SFX/Sn27";
  // Half the width and half the length of a bus body: a hit is on the side whose edge it is
  // nearest to relative to the body's shape, so a long bus hit near a front corner counts
  // as hit in front.
  static constexpr float kBodyHalfWidth = 1.25f;
  static constexpr float kBodyHalfLength = 5.25f;

  // The side of a point given in the bus's own frame (x right, z forward).
  static HitSide SideOf(const glm::vec3& localPoint);

  // Finds the widgets under the in-game view's object; missing ones are skipped.
  void Find(const Transform* view);
  // Flashes the edge of `side`.
  void Flash(HitSide side);
  // Bursts the heart of life `index` (0 or 1) with its pop.
  void PopHeart(int index);

 private:
  std::array<Ref<Image>, 4> _flashes;
  std::array<Ref<Image>, 2> _pops;
};

}  // namespace dm::game
