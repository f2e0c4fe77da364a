/*
 * Each function turns away a null widget, then gives Tweens::To a getter and a setter that reach
 * the widget through a captured Ref. No start value is passed, so the getter is the only source of
 * it. The raw pointer serves only during the call, to set the target and to link the tween to the
 * widget's object.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace dm {
namespace {

// Must run before anything else in each function, because SetTarget and SetLink use the raw
// pointer. Taking a void pointer lets one check serve every widget type.
bool Present(const void* widget, const char* what) {
  if (widget != nullptr) return true;
  Log::Warning(std::string(what) + ": no widget to tween");
  return false;
}

}  // namespace

Tween DOFade(Graphic* graphic, float endAlpha, float duration) {
  if (!Present(graphic, "DOFade")) return Tween();
  // The closures outlive this call, so they hold a Ref and test it on every use; with an empty Ref
  // the getter returns a plain default and the setter does nothing.
  Ref<Graphic> ref(graphic);
  return Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                    [ref](const float& a) {
                      if (ref) ref->color.a = a;
                    },
                    endAlpha, duration)
      .SetTarget(graphic)
      .SetLink(graphic->gameObject());
}

Tween DOColor(Graphic* graphic, const Color& endValue, float duration) {
  if (!Present(graphic, "DOColor")) return Tween();
  Ref<Graphic> ref(graphic);
  return Tweens::To([ref] { return ref ? ref->color : Colors::White; },
                    [ref](const glm::vec4& c) {
                      // Writes all four components, alpha included, so a DOFade running on the
                      // same graphic competes with this for color.a.
                      if (ref) ref->color = c;
                    },
                    endValue, duration)
      .SetTarget(graphic)
      .SetLink(graphic->gameObject());
}

Tween DOFade(CanvasGroup* group, float endAlpha, float duration) {
  if (!Present(group, "DOFade")) return Tween();
  Ref<CanvasGroup> ref(group);
  return Tweens::To([ref] { return ref ? ref->alpha : 0.0f; },
                    [ref](const float& a) {
                      // Changes only the group's factor. UITree multiplies it into the items
                      // below, so the widgets keep their own colours.
                      if (ref) ref->alpha = a;
                    },
                    endAlpha, duration)
      .SetTarget(group)
      .SetLink(group->gameObject());
}

Tween DOFillAmount(Image* image, float endValue, float duration) {
  if (!Present(image, "DOFillAmount")) return Tween();
  Ref<Image> ref(image);
  return Tweens::To([ref] { return ref ? ref->fillAmount() : 0.0f; },
                    [ref](const float& f) {
                      // Goes through the setter, as fillAmount is not a plain field here.
                      if (ref) ref->SetFillAmount(f);
                    },
                    endValue, duration)
      .SetTarget(image)
      .SetLink(image->gameObject());
}

Tween DOAnchorPos(RectTransform* rect, const glm::vec2& endValue, float duration) {
  if (!Present(rect, "DOAnchorPos")) return Tween();
  Ref<RectTransform> ref(rect);
  return Tweens::To([ref] { return ref ? ref->anchoredPosition() : glm::vec2(0.0f); },
                    [ref](const glm::vec2& p) {
                      if (ref) ref->SetAnchoredPosition(p);
                    },
                    endValue, duration)
      .SetTarget(rect->transform())
      .SetLink(rect->gameObject());
}

Tween DOAnchorPosX(RectTransform* rect, float endValue, float duration) {
  if (!Present(rect, "DOAnchorPosX")) return Tween();
  Ref<RectTransform> ref(rect);
  return Tweens::To([ref] { return ref ? ref->anchoredPosition().x : 0.0f; },
                    [ref](const float& x) {
                      // The y is read afresh at each step instead of being captured at the start,
                      // so a DOAnchorPosY on the same widget can run alongside without either
                      // undoing the other.
                      if (ref) ref->SetAnchoredPosition(glm::vec2(x, ref->anchoredPosition().y));
                    },
                    endValue, duration)
      .SetTarget(rect->transform())
      .SetLink(rect->gameObject());
}

Tween DOAnchorPosY(RectTransform* rect, float endValue, float duration) {
  if (!Present(rect, "DOAnchorPosY")) return Tween();
  Ref<RectTransform> ref(rect);
  return Tweens::To([ref] { return ref ? ref->anchoredPosition().y : 0.0f; },
                    [ref](const float& y) {
                      // The mirror case: x is taken as it stands now, and only y is driven.
                      if (ref) ref->SetAnchoredPosition(glm::vec2(ref->anchoredPosition().x, y));
                    },
                    endValue, duration)
      .SetTarget(rect->transform())
      .SetLink(rect->gameObject());
}

}  // namespace dm
