#pragma once
// Where the driving controls go when the player makes them bigger or smaller. Each control
// keeps to the screen edges its layout puts it at (as EdgePin does), grows or shrinks
// about its centre, is kept wholly on the canvas inside the safe area, and the steering
// control (wheel or steering buttons) makes way sideways for the gear selector when the two
// would meet. Pure arithmetic on the canvas (centre origin, reference units).
#include <vector>

#include <glm/vec2.hpp>

namespace dm::game {

struct ControlBox {
  glm::vec2 referencePosition{0.0f};  // where the layout places its centre on the 1280 x 720 reference
  glm::vec2 size{0.0f};               // its size at 100 %
  bool yields = false;                // moves aside for the others when they would meet
};

// Reference units kept between two controls that had to be moved apart.
inline constexpr float kControlGap = 16.0f;

// The centre of each control on a canvas of `canvasSize`, the controls drawn at `scale`.
std::vector<glm::vec2> PlaceScaledControls(const std::vector<ControlBox>& controls, const glm::vec2& canvasSize,
                                           float scale);

}  // namespace dm::game
