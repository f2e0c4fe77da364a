#pragma once
// The pulsing ring with a bouncing hand that the in-game view puts on the control a player of
// a tutorial stage should use next. Its object has a canvas; its first child is the ring, its
// second the hand. Repeated SetTarget calls with the same positions keep the animation going.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class TutorialPointerImage : public Component {
  DM_COMPONENT(TutorialPointerImage)

 public:
  static constexpr float kRingSeconds = 1.0f;
  static constexpr float kRingScale = 2.0f;
  static constexpr float kHandSeconds = 0.5f;

  // centerPos: world position of the control; jumpPos: local offset the hand bounces to;
  // isReverse mirrors the hand for controls on the other side.
  // Starts hidden: the in-game view shows it when a hint is due.
  void Awake() override;

  void SetTarget(const glm::vec3& centerPos, const glm::vec3& jumpPos, bool isReverse);
  void Hide();

  bool shown() const { return _shown; }
  const glm::vec3& centerPos() const { return _centerPos; }
  const glm::vec3& jumpPos() const { return _jumpPos; }

 private:
  void SetCanvasShown(bool shown);

  glm::vec3 _centerPos{0.0f};
  glm::vec3 _jumpPos{0.0f};
  bool _shown = false;
};

}  // namespace dm::game
