#pragma once
// Widgets that belong to an edge of the screen. The views are laid out on the 1280 x 720
// reference canvas; the canvas itself grows with the window's shape (taller at 4:3, wider
// at 20:9) so that the whole reference always fits. A widget placed near an edge of the
// reference keeps its distance to that edge whatever the shape, so the controls hug the
// sides of a wide phone and the corners of a tablet; a widget in the middle stays centred.
// Edge widgets also keep the safe-area inset from the left and right edges (notched phones).
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm {
class RectTransform;
}

namespace dm::game {

inline constexpr glm::vec2 kReferenceCanvas{1280.0f, 720.0f};
// Beyond these distances from the centre of the reference a widget belongs to an edge.
inline constexpr float kEdgeRegionX = 400.0f;
inline constexpr float kEdgeRegionY = 150.0f;

// Places the widget's pivot at `referencePosition` (centre origin, reference units), anchored
// to the edges that position is near.
void PinToScreen(RectTransform& widget, const glm::vec2& referencePosition);

// The anchor of a widget placed at `referencePosition`: per axis 0 (low edge), 1 (high
// edge) or 0.5 (middle).
glm::vec2 EdgeAnchor(const glm::vec2& referencePosition);
// Where PinToScreen puts that widget's pivot on a canvas of `canvasSize` (centre origin).
glm::vec2 PinnedPosition(const glm::vec2& referencePosition, const glm::vec2& canvasSize);
// Anchors the widget as PinToScreen would for `referencePosition`, with its pivot at
// `canvasPosition` on a canvas of `canvasSize`.
void PinAt(RectTransform& widget, const glm::vec2& referencePosition, const glm::vec2& canvasPosition,
           const glm::vec2& canvasSize);

// How far edge widgets keep from the left and right edges, in reference units (0 by default).
float SafeAreaInset();
void SetSafeAreaInset(float units);

// On a template's widget: pins it where the template places it, when it is created.
class EdgePin : public Component {
  DM_COMPONENT(EdgePin)

 public:
  void Awake() override;
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace dm::game
