/*
 * Create and Fields both hand the effect path to SetParticle, so the stored path and the loaded
 * prefab stay in step. Update then polls every frame and spawns when nothing is left under the
 * object. Fields does not carry the view reference, and without a view Update does nothing.
 */
#include "game/objects/ParticleGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "game/ui/UIManager.h"
#include "game/ui/ViewBase.h"

namespace dm::game {
namespace {
constexpr const char* kGeneratorTemplate = "Prefabs/Particle/ParticleGenerator";
constexpr const char* kParticleFolder = "Prefabs/Particle/";
}  // namespace

ParticleGenerator* ParticleGenerator::Create(Transform* parent, const std::string& particleName, ViewBase* viewBase,
                                             const Rect& rect) {
  GameObject* object = InstantiatePrefab(kGeneratorTemplate, parent);
  if (object == nullptr) return nullptr;
  object->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, -50.0f));
  auto* generator = object->GetComponent<ParticleGenerator>();
  // A template without the component gets one here, so the settings below have somewhere to go.
  if (generator == nullptr) generator = object->AddComponent<ParticleGenerator>();
  generator->SetParticle(kParticleFolder + particleName);
  generator->viewBase = viewBase;
  generator->viewRect = rect;
  return generator;
}

void ParticleGenerator::SetParticle(const std::string& path) {
  _particlePath = path;
  particle = path.empty() ? nullptr : Resources::Load<Prefab>(path);
}

void ParticleGenerator::Update() {
  const ViewBase* view = viewBase.get();
  if (view == nullptr || !particle) return;
  if (!UIManager::Instance()->IsTopView(view->viewName())) return;
  // The running effect is a child, so the child count tells whether it is still alive. Any other
  // child placed here would also hold back spawning.
  if (transform()->childCount() > 0) return;
  const Rect& r = viewRect;
  // Four zeros mean no limit; one non-zero value is enough to turn the test on.
  if (r.x != 0.0f || r.y != 0.0f || r.width != 0.0f || r.height != 0.0f) {
    const glm::vec3 p = transform()->position();
    if (!r.Contains(glm::vec2(p.x, p.y))) return;
  }
  Instantiate(*particle, transform());
}

void ParticleGenerator::Fields(FieldVisitor& visitor) {
  // A local copy lets one Field call serve both reading and writing. Only reading goes on to
  // reload the prefab.
  std::string path = _particlePath;
  visitor.Field("particle", path);
  if (visitor.IsReading()) SetParticle(path);
  glm::vec4 rect(viewRect.x, viewRect.y, viewRect.width, viewRect.height);
  visitor.Field("viewRect", rect);
  if (visitor.IsReading()) viewRect = Rect{rect.x, rect.y, rect.z, rect.w};
}

}  // namespace dm::game
