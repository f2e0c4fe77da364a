/*
 * Works out the combined alpha and interactability of an object by walking from it up through its
 * parents' enabled groups. Both queries share one walk and differ only in what they gather and
 * when they stop. Each group also joins its rectangle's sibling list on Awake and leaves it on
 * destroy.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"

namespace dm {
namespace {

// Visits the enabled groups from `object` up, stopping after one that ignores its parents
// or when `visit` returns false.
template <class Visit>
void ForEachGroup(const GameObject* object, Visit visit) {
  for (const Transform* t = object != nullptr ? object->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      // Tested after the visit, so a group that ignores its parents still counts itself.
      if (g->ignoreParentGroups) return;
    }
  }
}

}  // namespace

float CanvasGroup::AlphaFor(const GameObject* object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Two nested groups at 0.5 give 0.25.
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableFor(const GameObject* object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    ok = g.interactable;
    // Stops at the first group that is not interactable, so a group higher up cannot turn the
    // answer back to true.
    return ok;
  });
  return ok;
}

void CanvasGroup::Awake() {
  RectTransform* rt = RectTransform::Require(gameObject());
  RectTransform::Join<CanvasGroup>(this, rt->mutableSiblings().groups);
  registeredIn_ = rt;
}

void CanvasGroup::OnDestroy() {
  if (RectTransform* rt = registeredIn_.get()) RectTransform::Leave<CanvasGroup>(this, rt->mutableSiblings().groups);
  registeredIn_.reset();
}

void CanvasGroup::Fields(FieldVisitor& visitor) {
  visitor.Field("alpha", alpha);
  visitor.Field("interactable", interactable);
  visitor.Field("blocksRaycasts", blocksRaycasts);
  visitor.Field("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace dm
