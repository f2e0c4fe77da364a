/*
 * Works out a widget's rectangle from its anchors, pivot and sizeDelta, and reconciles
 * anchoredPosition with the Transform's x and y. Size is computed on demand by asking up the
 * parent chain, while position is cached and settled in Sync, which compares the present state
 * with what it applied last. Position getters and setters go through Sync first, so a move made on
 * the Transform is picked up before anything overwrites it. The variants that take a parent Rect
 * do the same work without looking the parent up.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"

namespace dm {

RectTransform* RectTransform::Require(GameObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* existing = object->GetComponent<RectTransform>()) return existing;
  return object->AddComponent<RectTransform>();
}

// Looks at the direct parent alone: a plain Transform in between gives null, and the widget then
// counts as having no parent rectangle.
RectTransform* RectTransform::ParentRect() const {
  const Transform* parent = gameObject()->transform()->parent();
  return parent != nullptr ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::ParentSize() const {
  const RectTransform* parent = ParentRect();
  return parent != nullptr ? parent->size() : glm::vec2(0.0f);
}

// Recurses upward until a canvas-driven rectangle or a missing parent ends the chain. With a
// parent 1280 wide, anchors 0 and 1 and a sizeDelta of -40, the width is 1280 - 40 = 1240.
glm::vec2 RectTransform::size() const {
  if (drivenByCanvas_) return sizeDelta_;
  return (anchorMax_ - anchorMin_) * ParentSize() + sizeDelta_;
}

Rect RectTransform::rect() const {
  const glm::vec2 s = size();
  return Rect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::RectWithin(const Rect* parentRect) const {
  glm::vec2 s = sizeDelta_;
  if (!drivenByCanvas_ && parentRect != nullptr) s += (anchorMax_ - anchorMin_) * parentRect->size();
  return Rect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRect();
  if (parent == nullptr) return AnchorReference(nullptr);
  const Rect p = parent->rect();
  return AnchorReference(&p);
}

// A parent 200 wide with a centred pivot runs from -100 to 100. Anchors 0.25 and 0.75 give lo =
// -50 and hi = 50, so a pivot of 0.5 measures from 0 and a pivot of 0 from -50.
glm::vec2 RectTransform::AnchorReference(const Rect* parentRect) const {
  if (drivenByCanvas_ || parentRect == nullptr) return glm::vec2(0.0f);
  const Rect& p = *parentRect;
  const glm::vec2 lo = p.min() + anchorMin_ * p.size();
  const glm::vec2 hi = p.min() + anchorMax_ * p.size();
  // With stretched anchors the pivot picks the point between them.
  return lo + (hi - lo) * pivot_;
}

void RectTransform::WriteLocalXY(const glm::vec2& xy) {
  Transform* t = gameObject()->transform();
  const glm::vec3& p = t->localPosition();
  // Writes only on a difference, since Sync runs for every widget each frame, and carries z
  // through because layout does not own it.
  if (p.x != xy.x || p.y != xy.y) t->SetLocalPosition(glm::vec3(xy, p.z));
}

void RectTransform::Sync() {
  const RectTransform* parent = ParentRect();
  if (parent == nullptr) {
    Sync(nullptr);
    return;
  }
  const Rect p = parent->rect();
  Sync(&p);
}

void RectTransform::Sync(const Rect* parentRect) {
  if (drivenByCanvas_) return;
  Transform* t = gameObject()->transform();
  glm::vec2 local(t->localPosition());
  const glm::vec2 reference = AnchorReference(parentRect);
  if (!synced_ || t->parent() != seenParent_) {
    // First look, or a new parent: the Transform's place is the truth (a re-parent keeps
    // the world position), unless a file named the anchored position.
    if (pendingAnchored_) {
      local = reference + anchored_;
      WriteLocalXY(local);
    } else {
      anchored_ = local - reference;
    }
    synced_ = true;
    seenParent_ = t->parent();
  } else {
    // Measured from the old reference, the one in force when the move was made. If the pivot was
    // moved to 30 from reference 0 and the parent then shifts the reference to 50, anchored_
    // becomes 30 and the pivot lands at 80.
    if (local != appliedLocal_) anchored_ = local - appliedReference_;  // moved through the Transform
    if (pendingAnchored_ || reference != appliedReference_) {
      local = reference + anchored_;
      WriteLocalXY(local);
    }
  }
  pendingAnchored_ = false;
  appliedReference_ = reference;
  appliedLocal_ = local;
}

glm::vec2 RectTransform::anchoredPosition() {
  Sync();
  return anchored_;
}

// Syncing first refreshes appliedReference_ for the current parent. Recording appliedLocal_
// afterwards keeps the next Sync from taking this write for an outside move.
void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
  Sync();
  anchored_ = v;
  const glm::vec2 local = appliedReference_ + v;
  WriteLocalXY(local);
  appliedLocal_ = local;
}

glm::vec3 RectTransform::anchoredPosition3D() {
  return glm::vec3(anchoredPosition(), gameObject()->transform()->localPosition().z);
}

glm::vec2 RectTransform::offsetMin() { return anchoredPosition() - sizeDelta_ * pivot_; }

glm::vec2 RectTransform::offsetMax() { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size 100
// and position 0, changing offsetMin from -50 to -30 gives size 80 and position 10, so offsetMax
// is still 50. The offsetMin() call has already synced anchored_.
void RectTransform::SetOffsetMin(const glm::vec2& v) {
  const glm::vec2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  SetAnchoredPosition(anchored_ + offset * (glm::vec2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
  const glm::vec2 offset = v - offsetMax();
  sizeDelta_ += offset;
  SetAnchoredPosition(anchored_ + offset * pivot_);
}

// The inverse of size(): a parent 400 wide with anchors 0.25 and 0.75 spans 200, so a wanted width
// of 150 stores a sizeDelta of -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float newSize) {
  const int i = static_cast<int>(axis);
  const glm::vec2 parentSize = drivenByCanvas_ ? glm::vec2(0.0f) : ParentSize();
  sizeDelta_[i] = newSize - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {glm::vec3(r.x, r.y, 0.0f), glm::vec3(r.x, r.y + r.height, 0.0f),
          glm::vec3(r.x + r.width, r.y + r.height, 0.0f), glm::vec3(r.x + r.width, r.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
  Sync();
  std::array<glm::vec3, 4> corners = GetLocalCorners();
  const Transform* t = gameObject()->transform();
  for (glm::vec3& c : corners) c = t->TransformPoint(c);
  return corners;
}

void RectTransform::Fields(FieldVisitor& visitor) {
  visitor.Field("anchorMin", anchorMin_);
  visitor.Field("anchorMax", anchorMax_);
  visitor.Field("pivot", pivot_);
  visitor.Field("sizeDelta", sizeDelta_);
  if (visitor.IsReading()) {
    // NaN serves as the mark for an absent field, because it is the one float value that does not
    // equal itself.
    glm::vec2 anchored(std::numeric_limits<float>::quiet_NaN());
    visitor.Field("anchoredPosition", anchored);
    // Absent: the Transform's position counts. Present: applied once the parent is known.
    if (anchored.x == anchored.x && anchored.y == anchored.y) {
      anchored_ = anchored;
      pendingAnchored_ = true;
      synced_ = false;
    }
  } else {
    // Saved through the getter, so a move made on the Transform since the last Sync is included.
    glm::vec2 anchored = anchoredPosition();
    visitor.Field("anchoredPosition", anchored);
  }
}

}  // namespace dm
