/*
 * Each walk starts at a live root canvas and goes down its object tree, passing group alpha,
 * raycast blocking and the current layer by value, so what one subtree changes never reaches its
 * siblings. The same walk can lay out, gather draw items or do both, as Run's two flags say.
 * Canvases are fitted before any walk, since layout and layer scale build on the result. Collect
 * does neither step, so it relies on an earlier Prepare.
 */
#include "engine/ui/UITree.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace dm {
namespace {

bool IsLiveRoot(Canvas* c) {
  // A nested canvas is no starting point: its root's walk reaches it, and a second start would
  // list its widgets twice.
  return c->isActiveAndEnabled() && c->gameObject()->activeInHierarchy() && c->isRootCanvas();
}

// What the walk down one canvas carries to the children.
struct Walk {
  std::vector<UILayer>* layers = nullptr;  // null: lay out only
  // An index rather than a pointer, because a new layer can make the vector move its elements.
  std::size_t layer = 0;
  float alpha = 1.0f;
  bool blocks = true;
  bool layout = false;
};

void StartLayer(std::vector<UILayer>& layers, Canvas* canvas, float pixelsPerUnit, RenderMode mode) {
  UILayer layer;
  layer.canvas = canvas;
  layer.sortingOrder = canvas->sortingOrder;
  layer.renderMode = mode;
  layer.pixelsPerUnit = pixelsPerUnit;
  layers.push_back(std::move(layer));
}

// Parents first: a child's anchors need its parent's rectangle, and a grid places its
// children before they are visited.
void Visit(Transform* t, const Rect* parentRect, Walk walk, bool isStart) {
  GameObject* go = t->gameObject();
  // Checking the object alone is enough: an inactive parent has already ended the walk, and
  // IsLiveRoot checked what lies above the root.
  if (!go->activeSelf()) return;
  RectTransform* rt = go->GetComponent<RectTransform>();
  Rect own;
  const Rect* ownRect = nullptr;
  if (rt != nullptr) {
    if (walk.layout) rt->Sync(parentRect);
    own = rt->RectWithin(parentRect);
    ownRect = &own;
    const RectTransform::Siblings& s = rt->siblings();
    // The starting canvas already has its layer from Run, so only nested ones are handled here.
    if (!isStart && !s.canvases.empty()) {
      Canvas* enabled = nullptr;
      for (Canvas* c : s.canvases) {
        if (c->enabled()) enabled = c;
      }
      if (enabled == nullptr) return;  // a switched-off canvas hides its tree
      if (walk.layers != nullptr && enabled->overrideSorting) {
        const UILayer& parent = (*walk.layers)[walk.layer];
        // Copied out before StartLayer, whose push_back may reallocate the vector and leave
        // `parent` dangling.
        const float ppu = parent.pixelsPerUnit;
        const RenderMode mode = parent.renderMode;
        StartLayer(*walk.layers, enabled, ppu, mode);
        walk.layer = walk.layers->size() - 1;
      }
    }
    if (walk.layout) {
      for (GridLayoutGroup* grid : s.grids) {
        if (grid->enabled()) grid->SetLayoutNow(own.size());
      }
    }
    if (walk.layers != nullptr) {
      for (CanvasGroup* g : s.groups) {
        if (!g->enabled()) continue;
        // Group alpha 0.5 under another 0.5 gives 0.25; with ignoreParentGroups it gives 0.5 and
        // also forgets whether the parents blocked raycasts.
        if (g->ignoreParentGroups) {
          walk.alpha = g->alpha;
          walk.blocks = g->blocksRaycasts;
        } else {
          walk.alpha *= g->alpha;
          walk.blocks = walk.blocks && g->blocksRaycasts;
        }
      }
      for (Graphic* graphic : s.graphics) {
        if (graphic->enabled() && !graphic->IsDestroyed()) {
          (*walk.layers)[walk.layer].items.push_back(UIDrawItem{graphic, walk.alpha, walk.blocks});
        }
      }
    }
  }
  for (Transform* child : t->children()) Visit(child, ownRect, walk, false);
}

void FitCanvases(int w, int h) {
  // Roots first: nested canvases take their root's scale.
  for (Canvas* c : Canvas::allCanvases()) {
    if (c->isActiveAndEnabled() && c->isRootCanvas()) c->FitToScreen(w, h);
  }
  for (Canvas* c : Canvas::allCanvases()) {
    if (c->isActiveAndEnabled() && !c->isRootCanvas()) c->FitToScreen(w, h);
  }
}

std::vector<UILayer> Run(bool layout, bool collect) {
  std::vector<UILayer> layers;
  // A copy, so the walk's iteration holds even if the canvas list changes during layout.
  const std::vector<Canvas*> canvases = Canvas::allCanvases();
  for (Canvas* c : canvases) {
    if (!IsLiveRoot(c)) continue;
    Walk walk;
    walk.layout = layout;
    if (collect) {
      StartLayer(layers, c, c->scaleFactor(), c->renderMode);
      walk.layers = &layers;
      walk.layer = layers.size() - 1;
    }
    Visit(c->gameObject()->transform(), nullptr, walk, true);
  }
  // World-space canvases under the screen ones; then by sorting order, stable.
  std::stable_sort(layers.begin(), layers.end(), [](const UILayer& a, const UILayer& b) {
    // The mode is compared before the order, so a world-space canvas of order 100 still lies under
    // a screen one of order 0.
    const bool aWorld = a.renderMode == RenderMode::WorldSpace;
    const bool bWorld = b.renderMode == RenderMode::WorldSpace;
    if (aWorld != bWorld) return aWorld;
    return a.sortingOrder < b.sortingOrder;
  });
  return layers;
}

}  // namespace

void UITree::Prepare() { Prepare(Screen::width(), Screen::height()); }

void UITree::Prepare(int screenWidth, int screenHeight) {
  FitCanvases(screenWidth, screenHeight);
  Run(true, false);
}

std::vector<UILayer> UITree::Collect() { return Run(false, true); }

std::vector<UILayer> UITree::PrepareAndCollect() {
  FitCanvases(Screen::width(), Screen::height());
  return Run(true, true);
}

}  // namespace dm
