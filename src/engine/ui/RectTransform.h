#pragma once
// The rectangle of a widget, kept next to its object's Transform.
//
// Layout follows the familiar anchor model: the anchors are fractions of the parent's
// rectangle (anchorMin = anchorMax for a fixed point, apart for a stretch), sizeDelta is
// the size beyond what the anchors span, the pivot is the rectangle's own fixed point in
// fractions of its size, and anchoredPosition places the pivot relative to the anchor
// reference point. The Transform's localPosition (x, y) is the pivot in the parent's
// local space, so tweens and code that move, scale or rotate the Transform keep working:
// a move through the Transform shows up in anchoredPosition, and a change of the parent's
// size (a wider window) moves the pivot so that anchoredPosition stays.
//
// Units are canvas units: 1280 x 720 on the reference canvas, scaled to the window.
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/math/Rect.h"

namespace dm {

class Canvas;
class CanvasGroup;
class Graphic;
class GridLayoutGroup;

class RectTransform : public Component {
  DM_COMPONENT(RectTransform)

 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  // The RectTransform of an object, added when missing (widgets call this in Awake).
  static RectTransform* Require(GameObject* object);

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(const glm::vec2& v) { anchorMin_ = v; }
  void SetAnchorMax(const glm::vec2& v) { anchorMax_ = v; }
  // Keeps anchoredPosition, so the rectangle moves around its new pivot.
  void SetPivot(const glm::vec2& v) { pivot_ = v; }
  void SetSizeDelta(const glm::vec2& v) { sizeDelta_ = v; }

  glm::vec2 anchoredPosition();
  void SetAnchoredPosition(const glm::vec2& v);
  glm::vec3 anchoredPosition3D();
  // Lower-left and upper-right corners relative to the anchors.
  glm::vec2 offsetMin();
  glm::vec2 offsetMax();
  void SetOffsetMin(const glm::vec2& v);
  void SetOffsetMax(const glm::vec2& v);
  // Sets the size along one axis, whatever the anchors span.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in this object's local space (the pivot at the origin).
  Rect rect() const;
  glm::vec2 size() const;
  // Lower-left, upper-left, upper-right, lower-right, in world space.
  std::array<glm::vec3, 4> GetWorldCorners();
  std::array<glm::vec3, 4> GetLocalCorners() const;

  // Brings the Transform and anchoredPosition in line after a move through the Transform,
  // a new parent or a parent of another size. Getters above call it; the UI calls it on
  // every widget each frame before layout, hit tests and drawing.
  void Sync();

  // A canvas at the root of a UI tree owns its rectangle: its size is sizeDelta and it
  // ignores anchors (set by Canvas).
  void SetDrivenByCanvas(bool driven) { drivenByCanvas_ = driven; }
  bool drivenByCanvas() const { return drivenByCanvas_; }

  void Fields(FieldVisitor& visitor) override;

  // The UI components on the same object, kept here so the per-frame walk over the canvases
  // does not search every object's components (they register in Awake).
  struct Siblings {
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<GridLayoutGroup*> grids;
    std::vector<Canvas*> canvases;
  };
  const Siblings& siblings() const { return siblings_; }
  template <class T>
  static void Join(T* component, std::vector<T*>& list) {
    if (std::find(list.begin(), list.end(), component) == list.end()) list.push_back(component);
  }
  template <class T>
  static void Leave(T* component, std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
  }
  Siblings& mutableSiblings() { return siblings_; }

  // Sync, and this rectangle, when the walk already knows the parent's rectangle (null:
  // the parent has none).
  void Sync(const Rect* parentRect);
  Rect RectWithin(const Rect* parentRect) const;

 private:
  RectTransform* ParentRect() const;
  glm::vec2 ParentSize() const;
  // The point in the parent's local space that anchoredPosition is measured from.
  glm::vec2 AnchorReference() const;
  glm::vec2 AnchorReference(const Rect* parentRect) const;
  void WriteLocalXY(const glm::vec2& xy);

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
  glm::vec2 anchored_{0.0f, 0.0f};

  // What Sync last saw, to tell which side changed.
  const Transform* seenParent_ = nullptr;
  glm::vec2 appliedReference_{0.0f};
  glm::vec2 appliedLocal_{0.0f};
  bool synced_ = false;
  bool pendingAnchored_ = false;  // anchoredPosition read from a file before the tree exists
  bool drivenByCanvas_ = false;
  Siblings siblings_;
};

}  // namespace dm
