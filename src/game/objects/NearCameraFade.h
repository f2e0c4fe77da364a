#pragma once
// Fades an object out as the main camera comes close to it, so that from the driver's seat
// a pickup or the race ghost never fills the windscreen and the seat never looks into the
// inside of a car pushed against the bus: fully drawn beyond `fadeStart` metres from the
// camera (measured to the nearest point of its meshes' boxes, turned with them), gone at
// `fadeEnd`, see-through in between. While it fades its renderers draw their own
// transparent copies of their materials; back out of range they get their own materials
// again.
//
//   "components": [{"type": "NearCameraFade", "fadeStart": 9, "fadeEnd": 3.5}]
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/resources/Mesh.h"

namespace dm {
class Material;
class MeshRenderer;
}  // namespace dm

namespace dm::game {

class NearCameraFade : public Component {
  DM_COMPONENT(NearCameraFade)

 public:
  float fadeStart = 8.0f;
  float fadeEnd = 3.0f;

  // 1 at or beyond `start`, 0 at or within `end`, smooth in between.
  static float Opacity(float distance, float start, float end);
  // Distance from `point` to the nearest point of the renderer's mesh box, turned and
  // scaled with the renderer's object (0 inside it).
  static float DistanceToMesh(const glm::vec3& point, const MeshRenderer& renderer);

  // The opacity last applied (1 when not fading).
  float opacity() const { return _opacity; }

  void LateUpdate() override;
  void OnDisable() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  struct Faded {
    Ref<MeshRenderer> renderer;
    std::shared_ptr<Material> own;  // the material it had before fading
  };
  void Apply(float opacity);
  void Restore();

  Ref<GameObject> _camera;
  std::vector<Faded> _faded;
  float _opacity = 1.0f;
};

}  // namespace dm::game
