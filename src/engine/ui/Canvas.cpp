/*
 * Keeps the list of enabled canvases, answers nesting questions by walking up the Transform
 * parents, and fits screen-space roots to the window. Enabling a canvas registers it and fits it
 * at once. FitToScreen picks a scale, saves the rectangle's own values the first time, then
 * overwrites them with window-sized ones. A canvas that turns out to be nested or in world space
 * gets its saved anchors, pivot, size, position and scale back instead.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/json/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFields.h"

namespace dm {
namespace {

// Holds raw pointers, so a canvas must take itself out before it dies; Unregister does this on
// disable, on destroy and in the destructor.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

}  // namespace

const std::vector<Canvas*>& Canvas::allCanvases() { return Registry(); }

Canvas* Canvas::Of(const GameObject* object) {
  // The walk starts on the object itself, so callers looking for an enclosing canvas must pass the
  // parent's object.
  for (const Transform* t = object != nullptr ? object->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
      if (c->enabled()) return c;
    }
  }
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  const Transform* parent = gameObject()->transform()->parent();
  return parent == nullptr || Of(parent->gameObject()) == nullptr;
}

Canvas* Canvas::rootCanvas() {
  // Of cannot return null in this loop: isRootCanvas is false only when an enabled canvas exists
  // above.
  Canvas* at = this;
  while (!at->isRootCanvas()) at = Of(at->gameObject()->transform()->parent()->gameObject());
  return at;
}

int Canvas::effectiveSortingOrder() {
  Canvas* at = this;
  // Climbs until a root or the first canvas that overrides sorting, whose order then applies to
  // everything nested below it.
  while (!at->isRootCanvas() && !at->overrideSorting) {
    at = Of(at->gameObject()->transform()->parent()->gameObject());
  }
  return at->sortingOrder;
}

float Canvas::ScaleFor(const glm::vec2& screen, const glm::vec2& reference, float match) {
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  // For a 2560 x 720 window and a 1280 x 720 reference the logs are 1 and 0: match 0 gives scale
  // 2, match 1 gives 1, and 0.5 gives about 1.41.
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  const float t = std::clamp(match, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::ExpandScaleFor(const glm::vec2& screen, const glm::vec2& reference) {
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  // The smaller ratio wins, so 2560 x 720 over 1280 x 720 gives 1 and the canvas becomes 2560
  // units wide.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

RectTransform* Canvas::rectTransform() {
  if (rect_ == nullptr) rect_ = RectTransform::Require(gameObject());
  return rect_;
}

void Canvas::FitToScreen(int screenWidth, int screenHeight) {
  // Fills rect_ when it is still null, because DriveRect and ReleaseRect use it unchecked.
  rectTransform();
  const bool root = isRootCanvas();
  if (!root || renderMode == RenderMode::WorldSpace) {
    ReleaseRect();
    // A nested canvas copies the scale its root last worked out, so it is current only once the
    // root has been fitted.
    scaleFactor_ = root ? 1.0f : rootCanvas()->scaleFactor();
    return;
  }
  const glm::vec2 screen(static_cast<float>(std::max(screenWidth, 1)), static_cast<float>(std::max(screenHeight, 1)));
  float scale = constantScaleFactor;
  if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
    scale = screenMatchMode == ScreenMatchMode::Expand ? ExpandScaleFor(screen, referenceResolution)
                                                       : ScaleFor(screen, referenceResolution, matchWidthOrHeight);
  }
  // Written as a negated test so that NaN also falls back to 1; the scale is a divisor below.
  if (!(scale > 1e-4f)) scale = 1.0f;
  scaleFactor_ = scale;

  // Must come before the setters, since it saves the values they overwrite.
  DriveRect();
  rect_->SetAnchorMin(glm::vec2(0.0f));
  rect_->SetAnchorMax(glm::vec2(0.0f));
  rect_->SetPivot(glm::vec2(0.5f));
  // A 1920 x 1080 window at scale 1.5 gives a canvas of 1280 x 720 units.
  rect_->SetSizeDelta(screen / scale);

  // Window pixels are the canvas's world space: centre of the window, scaled units.
  Transform* t = gameObject()->transform();
  const glm::vec3 centre(screen * 0.5f, 0.0f);
  if (t->position() != centre) t->SetPosition(centre);
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  if (t->rotation() != identity) t->SetRotation(identity);
  glm::vec3 parentScale(1.0f);
  if (t->parent() != nullptr) parentScale = t->parent()->lossyScale();
  // Divides out the parent's scale so the world scale comes to `scale`: 1.5 under a parent scaled
  // by 2 gives 0.75. A zero parent axis counts as 1.
  const glm::vec3 local(scale / (parentScale.x != 0.0f ? parentScale.x : 1.0f),
                        scale / (parentScale.y != 0.0f ? parentScale.y : 1.0f),
                        scale / (parentScale.z != 0.0f ? parentScale.z : 1.0f));
  if (t->localScale() != local) t->SetLocalScale(local);
}

void Canvas::DriveRect() {
  // Later fits must not save again, or the driven values would replace the original ones.
  if (driving_) return;
  const Transform* t = gameObject()->transform();
  undriven_ = UndrivenRect{rect_->anchorMin(), rect_->anchorMax(), rect_->pivot(), rect_->sizeDelta(),
                           t->localPosition(), t->localScale()};
  driving_ = true;
  rect_->SetDrivenByCanvas(true);
}

void Canvas::ReleaseRect() {
  rect_->SetDrivenByCanvas(false);
  if (!driving_) return;
  driving_ = false;
  rect_->SetAnchorMin(undriven_.anchorMin);
  rect_->SetAnchorMax(undriven_.anchorMax);
  rect_->SetPivot(undriven_.pivot);
  rect_->SetSizeDelta(undriven_.sizeDelta);
  Transform* t = gameObject()->transform();
  t->SetLocalPosition(undriven_.localPosition);
  t->SetLocalScale(undriven_.localScale);
  rect_->Sync();
}

void Canvas::Awake() {
  rect_ = RectTransform::Require(gameObject());
  RectTransform::Join<Canvas>(this, rect_->mutableSiblings().canvases);
  registeredIn_ = rect_;
}

void Canvas::OnEnable() {
  if (!registered_) {
    Registry().push_back(this);
    registered_ = true;
  }
  // Placed at once, so widgets made now already have their window positions.
  FitToScreen(Screen::width(), Screen::height());
}

void Canvas::Unregister() {
  if (!registered_) return;
  auto& list = Registry();
  // Keeps the remaining canvases in the order they were enabled.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  registered_ = false;
}

void Canvas::OnDisable() { Unregister(); }
void Canvas::OnDestroy() {
  Unregister();
  // The reference may already be empty if the rectangle went first; then there is no list to
  // leave.
  if (RectTransform* rt = registeredIn_.get()) RectTransform::Leave<Canvas>(this, rt->mutableSiblings().canvases);
  registeredIn_.reset();
}
Canvas::~Canvas() { Unregister(); }

void Canvas::Fields(FieldVisitor& visitor) {
  EnumField(visitor, "renderMode", renderMode, {"ScreenSpaceOverlay", "WorldSpace"});
  visitor.Field("sortingOrder", sortingOrder);
  visitor.Field("overrideSorting", overrideSorting);
  EnumField(visitor, "uiScaleMode", uiScaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"});
  EnumField(visitor, "screenMatchMode", screenMatchMode, {"MatchWidthOrHeight", "Expand"});
  visitor.Field("referenceResolution", referenceResolution);
  visitor.Field("matchWidthOrHeight", matchWidthOrHeight);
  // Stores the constant setting under this key, not the computed scaleFactor_.
  visitor.Field("scaleFactor", constantScaleFactor);
}

}  // namespace dm
