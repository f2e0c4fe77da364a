/*
 * Finds the widgets under a screen point by casting a ray at each one's plane. RaycastLayers()
 * walks the collected layers from the last drawn item to the first and filters out those that take
 * no pointers, and HitsGraphic() tests the rest in the widget's local space, where its rectangle
 * is axis-aligned.
 */
#include "engine/ui/UIRaycast.h"

#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace dm {

bool HitsGraphic(Graphic& graphic, RenderMode mode, const glm::vec2& screen, glm::vec3& worldHit) {
  // Outside world space mode, world x and y are taken as screen pixels, so the ray simply runs
  // along +z through the point, starting far in front of the widgets.
  Ray ray(glm::vec3(screen, -100000.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  if (mode == RenderMode::WorldSpace) {
    const Camera* camera = Camera::main();
    if (camera == nullptr) return false;
    ray = camera->ScreenPointToRay(screen);
  }
  const glm::mat4& toWorld = graphic.transform()->localToWorldMatrix();
  const Rect r = graphic.rectTransform()->rect();
  if (mode == RenderMode::ScreenSpaceOverlay) {
    // Most widgets are nowhere near the point: their on-screen box says so cheaply.
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    // All four corners are needed, since under rotation any of them can be the outermost.
    for (const glm::vec2& c : {r.min(), r.max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
      const glm::vec2 w(toWorld * glm::vec4(c, 0.0f, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    if (screen.x < lo.x || screen.y < lo.y || screen.x > hi.x || screen.y > hi.y) return false;
  }
  // A matrix this close to singular has no usable inverse, which the steps below depend on.
  if (std::fabs(glm::determinant(toWorld)) < 1e-12f) return false;  // scaled to nothing
  // Facing away from the pointer: not hit.
  const glm::vec3 normal = glm::vec3(toWorld * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
  if (glm::dot(normal, ray.direction) < 0.0f) return false;
  const glm::mat4 toLocal = glm::inverse(toWorld);
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
  const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
  // A ray parallel to the widget's plane never meets it, and the division below would fail.
  if (std::fabs(d.z) < 1e-12f) return false;
  // The widget lies at local z = 0, so o.z + d.z * t = 0 gives t; with o.z = -100000 and d.z = 1,
  // t is 100000. A negative t is a plane behind the ray's start.
  const float t = -o.z / d.z;
  if (t < 0.0f) return false;
  const glm::vec3 local = o + d * t;
  if (local.x < r.x || local.y < r.y || local.x > r.x + r.width || local.y > r.y + r.height) return false;
  worldHit = glm::vec3(toWorld * glm::vec4(local, 1.0f));
  return true;
}

std::vector<RaycastResult> RaycastLayers(const std::vector<UILayer>& layers, const glm::vec2& screen) {
  std::vector<RaycastResult> results;
  // What is drawn later lies on top, so walking backwards yields the topmost hit first.
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    for (auto item = layer->items.rbegin(); item != layer->items.rend(); ++item) {
      Graphic* g = item->graphic;
      if (g == nullptr || !g->raycastTarget || !item->blocksRaycasts || !g->isActiveAndEnabled()) continue;
      glm::vec3 hit(0.0f);
      if (!HitsGraphic(*g, layer->renderMode, screen, hit)) continue;
      RaycastResult r;
      r.gameObject = g->gameObject();
      r.graphic = g;
      r.canvas = layer->canvas;
      r.screenPosition = screen;
      r.worldPosition = hit;
      r.sortingOrder = layer->sortingOrder;
      // The first hit gets 0, the next -1, then -2.
      r.depth = -static_cast<int>(results.size());
      results.push_back(r);
    }
  }
  return results;
}

}  // namespace dm
