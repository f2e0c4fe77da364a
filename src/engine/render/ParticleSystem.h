#pragma once
// Simple particle effects: coloured, camera-facing soft dots (or a texture) emitted in a
// burst and/or at a steady rate from the object, rising or falling, fading from the start
// to the end colour and growing or shrinking from the start to the end size.
//
// One cycle lasts `duration` seconds: it opens with `burstCount` particles and emits
// `emissionRate` per second throughout; a looping system starts the next cycle, a
// one-shot one stops emitting and, with stopAction Destroy, removes its object once the
// last particle has died (pickup sparkles and crash puffs clean up after themselves).
// Particles move in world space, so a moving emitter leaves a trail. The simulation runs
// in Update on game time, with or without a GL context.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/math/Color.h"

namespace dm {

class Texture;

enum class ParticleShape { Cone, Sphere };
enum class ParticleBlend { Alpha, Additive };
enum class ParticleStopAction { None, Destroy };

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;  // start size of this particle (before the size-over-life ramp)
};

class ParticleSystem : public Component {
  DM_COMPONENT(ParticleSystem)

 public:
  static const std::vector<ParticleSystem*>& allSystems();

  // Cycle.
  float duration = 1.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  // Per particle, at birth.
  float startLifetime = 1.0f;
  float startSpeed = 3.0f;
  float startSize = 0.4f;
  float endSize = 0.4f;
  float speedRandomness = 0.3f;  // speeds vary by +/- this fraction
  float sizeRandomness = 0.2f;
  Color startColor = Colors::White;
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downward
  // Emission.
  float emissionRate = 10.0f;  // per second while emitting
  int burstCount = 0;          // at the start of every cycle
  int maxParticles = 500;
  // Where particles start and which way they go: a cone around the object's +y with the
  // given half-angle, or every direction from a sphere; both from within `shapeRadius`.
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;
  float shapeRadius = 0.0f;
  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleStopAction stopAction = ParticleStopAction::None;
  // Optional picture for each particle (white soft dots without one).
  std::shared_ptr<Texture> texture;

  void Play();
  // Stops emitting; live particles play out unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // True from Play until Stop, or until a one-shot cycle is over and its particles died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Colour and size of a live particle now.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Advances by `dt` seconds (Update calls it with Time::deltaTime()).
  void Simulate(float dt);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~ParticleSystem() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  void Unregister();
  void Spawn();
  float Jitter(float value, float randomness);
  float Random01();

  std::vector<Particle> particles_;
  std::minstd_rand random_;
  bool seeded_ = false;
  float cycleTime_ = 0.0f;
  float delayLeft_ = 0.0f;
  float emitDebt_ = 0.0f;
  bool burstDone_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  bool awaitingFinish_ = false;  // played since the stop action last ran
  bool registered_ = false;
  std::string texturePath_;
};

}  // namespace dm
