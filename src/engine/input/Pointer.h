#pragma once
// A pressed pointer: the mouse's left button (id -1) or a touch finger (ids 0 to 9).
// Positions are window pixels with the origin at the bottom-left corner, y up.
#include <glm/vec2.hpp>

namespace dm {

constexpr int kMousePointerId = -1;
constexpr int kMaxTouches = 10;

enum class PointerPhase {
  Began,       // went down this frame
  Moved,       // moved this frame
  Stationary,  // held without moving this frame
  Ended,       // lifted this frame (gone next frame)
  Canceled     // taken away by the system this frame, e.g. the window lost focus (gone next frame)
};

struct Pointer {
  int id = kMousePointerId;
  glm::vec2 position{0.0f, 0.0f};
  glm::vec2 delta{0.0f, 0.0f};  // movement since the previous frame
  glm::vec2 pressPosition{0.0f, 0.0f};
  PointerPhase phase = PointerPhase::Began;

  // Down now (this frame it began, moved or stood still).
  bool IsPressed() const { return phase != PointerPhase::Ended && phase != PointerPhase::Canceled; }
};

}  // namespace dm
