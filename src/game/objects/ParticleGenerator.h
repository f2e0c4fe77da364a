#pragma once
// Keeps one particle effect alive under its object while its view is on top: whenever the
// previous effect has removed itself it makes a new one, and only when the view named by
// `viewBase` is the top view (and, with a non-empty `viewRect`, while the object's world
// x, y lies inside it). The in-game view marks the active mission with one.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"

namespace dm {
class Prefab;
}

namespace dm::game {

class ViewBase;

class ParticleGenerator : public Component {
  DM_COMPONENT(ParticleGenerator)

 public:
  // The template "Prefabs/Particle/ParticleGenerator" as a child of `parent` at local
  // (0, 0, -50), emitting "Prefabs/Particle/" + particleName for `viewBase` inside `rect`.
  // UIManager::SetParticleGenerator is this. Null when the template is missing.
  static ParticleGenerator* Create(Transform* parent, const std::string& particleName, ViewBase* viewBase,
                                   const Rect& rect = Rect{});

  std::shared_ptr<Prefab> particle;
  Ref<ViewBase> viewBase;
  Rect viewRect;

  // Loads the template named by a resource path into `particle` (null when missing).
  void SetParticle(const std::string& path);
  const std::string& particlePath() const { return _particlePath; }

  void Update() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  std::string _particlePath;
};

}  // namespace dm::game
