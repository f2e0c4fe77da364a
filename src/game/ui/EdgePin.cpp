/*
 * Pins widgets laid out on the reference canvas to nearby screen edges. Each axis of a reference
 * position picks an anchor, and the pivot's offset from that anchor point, adjusted by the shared
 * safe-area inset, stays the same on every canvas. The offset is computed once per pinning, so a
 * later inset change does not move widgets already pinned.
 */
#include "game/ui/EdgePin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace dm::game {
namespace {

float safeAreaInset = 0.0f;

// 0 for the low edge, 1 for the high edge, 0.5 for the middle.
float AnchorFor(float position, float region) {
  // The limits themselves count as edge: x = 400 gives 1, x = 399 gives 0.5.
  if (position <= -region) return 0.0f;
  if (position >= region) return 1.0f;
  return 0.5f;
}

}  // namespace

float SafeAreaInset() { return safeAreaInset; }

void SetSafeAreaInset(float units) {
  // Half the reference width would push the controls past the middle.
  safeAreaInset = std::isfinite(units) ? std::clamp(units, 0.0f, kReferenceCanvas.x / 4.0f) : 0.0f;
}

glm::vec2 EdgeAnchor(const glm::vec2& referencePosition) {
  return {AnchorFor(referencePosition.x, kEdgeRegionX), AnchorFor(referencePosition.y, kEdgeRegionY)};
}

namespace {

// The pivot's offset from its anchor point, the same on every canvas.
glm::vec2 OffsetFromAnchor(const glm::vec2& referencePosition) {
  const glm::vec2 anchor = EdgeAnchor(referencePosition);
  // With no inset, (500, -300) has anchor (1, 0), whose reference point is (640, -360), so the
  // offset is (-140, 60); on a 1280 x 960 canvas PinnedPosition then gives (500, -420).
  glm::vec2 offset = referencePosition - (anchor - glm::vec2(0.5f)) * kReferenceCanvas;
  if (anchor.x == 0.0f) offset.x += safeAreaInset;
  if (anchor.x == 1.0f) offset.x -= safeAreaInset;
  return offset;
}

}  // namespace

glm::vec2 PinnedPosition(const glm::vec2& referencePosition, const glm::vec2& canvasSize) {
  return (EdgeAnchor(referencePosition) - glm::vec2(0.5f)) * canvasSize + OffsetFromAnchor(referencePosition);
}

void PinToScreen(RectTransform& widget, const glm::vec2& referencePosition) {
  const glm::vec2 anchor = EdgeAnchor(referencePosition);
  widget.SetAnchorMin(anchor);
  widget.SetAnchorMax(anchor);
  widget.SetAnchoredPosition(OffsetFromAnchor(referencePosition));
}

void PinAt(RectTransform& widget, const glm::vec2& referencePosition, const glm::vec2& canvasPosition,
           const glm::vec2& canvasSize) {
  const glm::vec2 anchor = EdgeAnchor(referencePosition);
  widget.SetAnchorMin(anchor);
  widget.SetAnchorMax(anchor);
  // No inset is added here, so canvasPosition must already include it, as a PinnedPosition result
  // does.
  widget.SetAnchoredPosition(canvasPosition - (anchor - glm::vec2(0.5f)) * canvasSize);
}

void EdgePin::Awake() {
  const glm::vec3 placed = transform()->localPosition();
  PinToScreen(*RectTransform::Require(gameObject()), glm::vec2(placed));
}

void EdgePin::Fields(FieldVisitor& /*visitor*/) {}

}  // namespace dm::game
