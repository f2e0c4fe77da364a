/*
 * Computes a cell for each active child and writes it into the child's anchors, size and position.
 * The work runs in stages: how many cells fit or are fixed, how many of them are used, where that
 * block starts, then one position per child. It runs on enabling and on direct calls, and the grid
 * is listed with its RectTransform from Awake to OnDestroy.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFields.h"

namespace dm {
namespace {

// Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

void GridLayoutGroup::SetLayoutNow() { SetLayoutNow(RectTransform::Require(gameObject())->size()); }

void GridLayoutGroup::SetLayoutNow(const glm::vec2& size) {
  std::vector<RectTransform*> children;
  for (Transform* child : gameObject()->transform()->children()) {
    // Inactive children take no cell, so later ones close the gap.
    if (!child->gameObject()->activeSelf()) continue;
    children.push_back(RectTransform::Require(child->gameObject()));
  }
  const int count = static_cast<int>(children.size());
  if (count == 0) return;

  int cellsX = 1;
  int cellsY = 1;
  // At least 1, so the divisions below never see a zero count.
  const int fixed = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = fixed;
    cellsY = CeilDiv(count, cellsX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = fixed;
    cellsX = CeilDiv(count, cellsY);
  } else {
    // n cells have only n - 1 gaps, so one spacing is added to the room before dividing. Width 320
    // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns; the 0.001 keeps rounding error
    // from turning that into 2. A step of zero or less falls back to one cell.
    const float stepX = cellSize.x + spacing.x;
    const float stepY = cellSize.y + spacing.y;
    cellsX = stepX <= 0.0f ? 1
                           : std::max(1, static_cast<int>(std::floor(
                                             (size.x - padding.horizontal() + spacing.x + 0.001f) / stepX)));
    cellsY = stepY <= 0.0f ? 1
                           : std::max(1, static_cast<int>(std::floor(
                                             (size.y - padding.vertical() + spacing.y + 0.001f) / stepY)));
  }

  // Relies on the order of the Corner enum: odd values are the right corners, values 2 and 3 the
  // lower ones.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis = 1;
  int actualX = 1;
  int actualY = 1;
  if (startAxis == StartAxis::Horizontal) {
    // perMainAxis is where children wrap, while actualX and actualY count the cells really used.
    // With room for 5 columns but only 2 children, the block is 2 wide, so it is aligned by what
    // is visible.
    perMainAxis = cellsX;
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
  }

  const glm::vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                           actualY * cellSize.y + (actualY - 1) * spacing.y);
  // The room left over is shared out by the alignment's fraction. At 0.5, a block 210 wide in 400
  // without padding starts at 95; a block larger than the room gives a negative offset.
  const float startX = padding.left + (size.x - (required.x + padding.horizontal())) * AnchorAcross(childAlignment);
  const float startY = padding.top + (size.y - (required.y + padding.vertical())) * AnchorDown(childAlignment);

  for (int i = 0; i < count; ++i) {
    // With 3 per line, child 5 lands at column 2, row 1 horizontally, or column 1, row 2
    // vertically.
    int posX = startAxis == StartAxis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int posY = startAxis == StartAxis::Horizontal ? i / perMainAxis : i % perMainAxis;
    // Mirrors within the used block: of 3 columns, column 0 becomes 2.
    if (cornerX == 1) posX = actualX - 1 - posX;
    if (cornerY == 1) posY = actualY - 1 - posY;
    RectTransform* child = children[static_cast<std::size_t>(i)];
    // Measured from the parent's top-left corner: x to the right, y downwards.
    const float left = startX + (cellSize.x + spacing.x) * static_cast<float>(posX);
    const float top = startY + (cellSize.y + spacing.y) * static_cast<float>(posY);
    child->SetAnchorMin(glm::vec2(0.0f, 1.0f));
    child->SetAnchorMax(glm::vec2(0.0f, 1.0f));
    child->SetSizeDelta(cellSize);
    // The position is that of the pivot, and y grows upwards, so `top` is negated. A 100 x 100
    // cell at left 110, top 0 with a centred pivot gets (160, -50).
    const glm::vec2 pivot = child->pivot();
    child->SetAnchoredPosition(glm::vec2(left + cellSize.x * pivot.x, -top - cellSize.y * (1.0f - pivot.y)));
  }
}

void GridLayoutGroup::Awake() {
  RectTransform* rt = RectTransform::Require(gameObject());
  RectTransform::Join<GridLayoutGroup>(this, rt->mutableSiblings().grids);
  registeredIn_ = rt;
}

void GridLayoutGroup::OnEnable() { SetLayoutNow(); }

void GridLayoutGroup::OnDestroy() {
  if (RectTransform* rt = registeredIn_.get()) RectTransform::Leave<GridLayoutGroup>(this, rt->mutableSiblings().grids);
  registeredIn_.reset();
}

void GridLayoutGroup::Fields(FieldVisitor& visitor) {
  // Padding travels as one vector of floats and is rounded back to whole numbers, so 7.5 read from
  // data becomes 8.
  glm::vec4 pad(padding.left, padding.right, padding.top, padding.bottom);
  visitor.Field("padding", pad);  // left, right, top, bottom
  padding = RectOffset{static_cast<int>(std::lround(pad.x)), static_cast<int>(std::lround(pad.y)),
                       static_cast<int>(std::lround(pad.z)), static_cast<int>(std::lround(pad.w))};
  visitor.Field("cellSize", cellSize);
  visitor.Field("spacing", spacing);
  EnumField(visitor, "startCorner", startCorner, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"});
  EnumField(visitor, "startAxis", startAxis, {"Horizontal", "Vertical"});
  EnumField(visitor, "childAlignment", childAlignment,
            {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
             "LowerCenter", "LowerRight"});
  EnumField(visitor, "constraint", constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"});
  visitor.Field("constraintCount", constraintCount);
}

}  // namespace dm
