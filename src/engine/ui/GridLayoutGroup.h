#pragma once
// Places the active children of its object in a grid of equal cells, in child order:
// from the start corner along the start axis, wrapping after as many cells as fit the
// rectangle (or the constraint count), inside the padding, the block of cells aligned by
// childAlignment. Each child gets the cell's size and top-left anchors.
//
// The UI lays every active grid out before hit tests and drawing; call SetLayoutNow() when code
// needs the positions at once (after changing padding, as the result popup's road does).
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/TextLayout.h"

#include <glm/vec2.hpp>

namespace dm {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class GridLayoutGroup : public Component {
  DM_COMPONENT(GridLayoutGroup)

 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  RectOffset padding;
  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f, 0.0f};
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  // Lays the children out now.
  void SetLayoutNow();
  // The same when the caller knows this object's rectangle size.
  void SetLayoutNow(const glm::vec2& ownSize);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  Ref<RectTransform> registeredIn_;
};

}  // namespace dm
