/*
 * Measures in LateUpdate how far the main camera is from the nearest mesh box at or below the
 * object, turns that distance into an opacity and hands it to Apply. Below full opacity, Apply
 * records the renderers with their shared materials in _faded and swaps in transparent copies; at
 * full opacity Restore puts the recorded materials back. Since _faded holds the way back to the
 * originals, OnDisable restores as well.
 */
#include "game/objects/NearCameraFade.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace dm::game {

namespace {
constexpr const char* kCameraName = "MainCamera";
// Farther than this beyond `fadeStart` from the object's own position, no mesh of a pickup,
// a bus or the ghost can be within reach: the meshes are not looked at.
constexpr float kLargestReach = 8.0f;
}  // namespace

float NearCameraFade::Opacity(float distance, float start, float end) {
  // Equal or reversed limits give a hard step at start instead of a division by zero or a negative
  // range.
  if (!(start > end)) return distance > start ? 1.0f : 0.0f;
  const float t = std::clamp((distance - end) / (start - end), 0.0f, 1.0f);
  // Smoothstep: with start 8 and end 3, a distance of 4.25 gives t = 0.25 and an opacity of about
  // 0.16.
  return t * t * (3.0f - 2.0f * t);
}

float NearCameraFade::DistanceToMesh(const glm::vec3& point, const MeshRenderer& renderer) {
  const Mesh* mesh = renderer.mesh();
  const Transform* frame = renderer.transform();
  if (mesh == nullptr) return glm::distance(point, frame->position());
  const Bounds& box = mesh->bounds();
  const glm::vec3 local = frame->InverseTransformPoint(point);
  // A point inside the box is left unchanged by the clamp, so the distance becomes 0.
  const glm::vec3 nearest = glm::clamp(local, box.min(), box.max());
  return glm::distance(point, frame->TransformPoint(nearest));
}

void NearCameraFade::LateUpdate() {
  if (!_camera) _camera = GameObject::Find(kCameraName);
  const GameObject* camera = _camera.get();
  if (camera == nullptr) return;
  const glm::vec3 eye = camera->transform()->position();
  // The shortcut needs full opacity: a fade in progress must still reach Apply, or a camera that
  // jumps away would leave the copies in place.
  if (_opacity >= 1.0f && glm::distance(eye, transform()->position()) > fadeStart + kLargestReach) return;
  float nearest = std::numeric_limits<float>::infinity();
  // Meshes may come later (the ghost builds its model after the component starts).
  for (MeshRenderer* renderer : gameObject()->GetComponentsInChildren<MeshRenderer>()) {
    nearest = std::min(nearest, DistanceToMesh(eye, *renderer));
  }
  Apply(Opacity(nearest, fadeStart, fadeEnd));
}

void NearCameraFade::Apply(float opacity) {
  if (opacity >= 1.0f) {
    Restore();
    return;
  }
  if (_faded.empty()) {
    for (MeshRenderer* renderer : gameObject()->GetComponentsInChildren<MeshRenderer>()) {
      if (renderer->sharedMaterial()) _faded.push_back({Ref<MeshRenderer>(renderer), renderer->sharedMaterial()});
    }
  }
  for (Faded& faded : _faded) {
    MeshRenderer* renderer = faded.renderer.get();
    if (renderer == nullptr) continue;
    // Still the original material means no copy was made yet; later frames reuse the copy.
    if (renderer->sharedMaterial() == faded.own) {
      std::shared_ptr<Material> copy = faded.own->Clone();
      copy->SetTransparent(true);
      renderer->SetSharedMaterial(copy);
    }
    // Alpha starts from the original colour, so repeated frames do not multiply the fade.
    Color color = faded.own->color();
    color.a *= opacity;
    renderer->sharedMaterial()->SetColor(color);
  }
  _opacity = opacity;
}

void NearCameraFade::Restore() {
  for (Faded& faded : _faded) {
    if (MeshRenderer* renderer = faded.renderer.get()) renderer->SetSharedMaterial(faded.own);
  }
  _faded.clear();
  _opacity = 1.0f;
}

void NearCameraFade::OnDisable() { Restore(); }

void NearCameraFade::Fields(FieldVisitor& visitor) {
  visitor.Field("fadeStart", fadeStart);
  visitor.Field("fadeEnd", fadeEnd);
}

}  // namespace dm::game
