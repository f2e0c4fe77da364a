/*
 * Moves particles on the CPU and decides when new ones are born and when an effect is over. Play
 * arms a cycle; each Simulate step then ages and moves the live particles, spends its time on the
 * start delay, bursts and steady emission, and finally checks whether the effect has finished.
 * Scheduled births and direct Emit calls share one path through Spawn, which takes its random
 * numbers from a generator owned by the system. Enabled systems sit in a shared list of plain
 * pointers, so each must leave it before it dies.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/FieldVisitor.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"

namespace dm {
namespace {

constexpr float kGravity = 9.81f;
constexpr int kParticleCap = 10000;

std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}

// Reads an enumeration kept in saved files by name.
template <class E>
void EnumField(FieldVisitor& v, const char* field, E& value, std::initializer_list<std::pair<const char*, E>> names,
               const std::string& owner) {
  // Starts as the name of the current value, which is what gets written when saving. When reading,
  // the match ignores ASCII case, and an unknown name logs a warning and leaves the value as it
  // was.
  std::string text;
  for (const auto& [n, e] : names) {
    if (e == value) text = n;
  }
  v.Field(field, text);
  if (!v.IsReading()) return;
  const std::string lower = ToLowerAscii(text);
  for (const auto& [n, e] : names) {
    if (ToLowerAscii(n) == lower) {
      value = e;
      return;
    }
  }
  Log::Warning("ParticleSystem on " + owner + ": unknown " + field + " \"" + text + "\"");
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::allSystems() { return Registry(); }

float ParticleSystem::Random01() {
  // Seeded on the first draw from the instance id alone, so the same id gives the same sequence.
  if (!seeded_) {
    // Its own generator: effects must not shift the game's random sequence.
    random_.seed(static_cast<std::minstd_rand::result_type>(GetInstanceID() * 2654435761u + 1u));
    seeded_ = true;
  }
  return static_cast<float>(random_() - std::minstd_rand::min()) /
         static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

// Scales by a factor between 1 - randomness and 1 + randomness: 3 with 0.3 gives 2.1 to 3.9. A
// randomness above 1 can turn the result negative, which is why Spawn clamps at zero.
float ParticleSystem::Jitter(float value, float randomness) {
  return value * (1.0f + randomness * (Random01() * 2.0f - 1.0f));
}

// Restarts the cycle, delay and burst even when already playing, but keeps the live particles. It
// also re-arms the stop action.
void ParticleSystem::Play() {
  playing_ = true;
  awaitingFinish_ = true;
  emitting_ = true;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
  burstDone_ = false;
  delayLeft_ = std::max(0.0f, startDelay);
}

// Leaves awaitingFinish_ set, so after a Stop the stop action still runs in the first Simulate
// step that finds no particles left.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // Live particles count toward the cap, and births beyond it are dropped, not postponed.
  const int cap = std::clamp(maxParticles, 0, kParticleCap);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  const Transform* t = transform();
  glm::vec3 localDir(0.0f, 1.0f, 0.0f);
  glm::vec3 localPos(0.0f);
  const float phi = Random01() * 2.0f * kPi;
  if (shape == ParticleShape::Sphere) {
    // An even height with the matching ring radius spreads directions evenly over the sphere. The
    // cube root does the same for the volume: a draw of 0.125 lands at half the radius, which
    // encloses an eighth of it.
    const float z = Random01() * 2.0f - 1.0f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    localDir = glm::vec3(r * std::cos(phi), z, r * std::sin(phi));
    localPos = localDir * (shapeRadius * std::cbrt(Random01()));
  } else {
    // The square root keeps directions from crowding around the axis: with a 25 degree half-angle,
    // a draw of 0.25 tilts by 12.5 degrees. The start point on the base disc uses its own angle,
    // so position and direction are independent.
    const float theta = Clamp(shapeAngle, 0.0f, 90.0f) * kDeg2Rad * std::sqrt(Random01());
    localDir = glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    const float r = shapeRadius * std::sqrt(Random01());
    const float psi = Random01() * 2.0f * kPi;
    localPos = glm::vec3(r * std::cos(psi), 0.0f, r * std::sin(psi));
  }
  Particle p;
  p.position = t->TransformPoint(localPos);
  glm::vec3 worldDir = t->TransformDirection(localDir);
  // Normalised so that the speed does not depend on the length TransformDirection returns; a
  // vanishing direction becomes world up instead of dividing by zero.
  const float len = glm::length(worldDir);
  worldDir = len > 1e-6f ? worldDir / len : glm::vec3(0.0f, 1.0f, 0.0f);
  p.velocity = worldDir * std::max(0.0f, Jitter(startSpeed, speedRandomness));
  // The lower bound keeps the divisions by lifetime in ColorOf and SizeOf valid.
  p.lifetime = std::max(0.01f, startLifetime);
  p.size = std::max(0.0f, Jitter(startSize, sizeRandomness));
  particles_.push_back(p);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float k = Clamp01(p.age / p.lifetime);
  return glm::mix(startColor, endColor, k);
}

// Applies the end-to-start ratio to the particle's own size, so its variation lasts for life: born
// at 0.48 with startSize 0.4 and endSize 0.2, it ends at 0.24. A startSize near zero gives no
// ramp.
float ParticleSystem::SizeOf(const Particle& p) const {
  const float k = Clamp01(p.age / p.lifetime);
  const float ratio = startSize > 1e-6f ? endSize / startSize : 1.0f;
  return p.size * LerpUnclamped(1.0f, ratio, k);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Fills the gap with the last particle and does not advance i, so the moved one still gets
      // its step. Particle order is therefore not stable.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  // Emission follows the movement loop, so newborn particles stay at age zero until the next step.
  if (emitting_) {
    float emitTime = dt;
    if (delayLeft_ > 0.0f) {
      // Only the time left after the delay emits: a delay of 0.1 with a step of 0.25 leaves 0.15.
      delayLeft_ -= dt;
      emitTime = delayLeft_ < 0.0f ? -delayLeft_ : 0.0f;
      if (delayLeft_ < 0.0f) delayLeft_ = 0.0f;
    }
    if (delayLeft_ <= 0.0f) {
      const float cycle = std::max(duration, 0.01f);
      // Bounded so a huge step on a tiny cycle cannot spin for long.
      for (int cycles = 0; emitting_ && cycles < 1000; ++cycles) {
        if (!burstDone_) {
          Emit(burstCount);
          burstDone_ = true;
        }
        // Each pass handles at most the rest of one cycle. With a cycle of 1, cycleTime_ 0.9 and a
        // step of 0.3, the first pass uses 0.1 and the next opens a new cycle with its burst and
        // uses 0.2.
        const float step = std::min(emitTime, cycle - cycleTime_);
        cycleTime_ += step;
        emitTime -= step;
        // Carries fractions between steps: a rate of 10 at 1/60 s adds about 0.17, so a particle
        // appears roughly every sixth step.
        emitDebt_ += std::max(0.0f, emissionRate) * step;
        const int due = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(due);
        Emit(due);
        if (cycleTime_ < cycle) break;
        cycleTime_ = 0.0f;
        burstDone_ = false;
        if (!loop) emitting_ = false;
        if (emitTime <= 0.0f) break;
      }
    }
  }

  // Happens once per Play. Particles made by Emit without a Play never trigger the stop action.
  if (!emitting_ && particles_.empty() && awaitingFinish_) {
    awaitingFinish_ = false;
    playing_ = false;
    if (stopAction == ParticleStopAction::Destroy) Destroy(gameObject());
  }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::OnEnable() {
  if (!registered_) {
    Registry().push_back(this);
    registered_ = true;
  }
  // A system disabled while playing resumes where it was instead of restarting.
  if (playOnAwake && !playing_) Play();
}

// Called on disable, on destroy and from the destructor; the flag makes repeats harmless.
void ParticleSystem::Unregister() {
  if (!registered_) return;
  auto& systems = Registry();
  systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
  registered_ = false;
}

void ParticleSystem::OnDisable() { Unregister(); }
void ParticleSystem::OnDestroy() { Unregister(); }
ParticleSystem::~ParticleSystem() { Unregister(); }

void ParticleSystem::Fields(FieldVisitor& v) {
  v.Field("duration", duration);
  v.Field("loop", loop);
  v.Field("playOnAwake", playOnAwake);
  v.Field("startDelay", startDelay);
  v.Field("startLifetime", startLifetime);
  v.Field("startSpeed", startSpeed);
  v.Field("startSize", startSize);
  v.Field("endSize", endSize);
  v.Field("speedRandomness", speedRandomness);
  v.Field("sizeRandomness", sizeRandomness);
  v.Field("startColor", startColor);
  v.Field("endColor", endColor);
  v.Field("gravityModifier", gravityModifier);
  v.Field("emissionRate", emissionRate);
  v.Field("burstCount", burstCount);
  v.Field("maxParticles", maxParticles);
  EnumField(v, "shape", shape, {{"Cone", ParticleShape::Cone}, {"Sphere", ParticleShape::Sphere}}, name());
  v.Field("shapeAngle", shapeAngle);
  v.Field("shapeRadius", shapeRadius);
  EnumField(v, "blend", blend, {{"Alpha", ParticleBlend::Alpha}, {"Additive", ParticleBlend::Additive}}, name());
  EnumField(v, "stopAction", stopAction,
            {{"None", ParticleStopAction::None}, {"Destroy", ParticleStopAction::Destroy}}, name());
  // Falls back to the stored path when there is no texture, so saving keeps the reference even if
  // loading gave nothing.
  std::string path = texture ? texture->resourcePath() : texturePath_;
  v.Field("texture", path);
  if (v.IsReading() && path != texturePath_) {
    texturePath_ = path;
    texture = path.empty() ? nullptr : Resources::Load<Texture>(path);
  }
}

}  // namespace dm
