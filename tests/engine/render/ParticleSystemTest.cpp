// Particle emission and lifetime, simulated without drawing.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "engine/render/ParticleSystem.h"

namespace dm {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // A new system starts playing by itself, so it is stopped and cleared first. With no steady rate
  // and no random spread, a test sees just the particles and values it asks for.
  ParticleSystem* Make(const char* name = "Effect") {
    GameObject* go = GameObject::Create(name);
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    ps->Stop(true);
    ps->emissionRate = 0;
    ps->speedRandomness = 0;
    ps->sizeRandomness = 0;
    return ps;
  }
  Runtime rt_;
};

TEST_F(ParticleSystemTest, PlaysOnAwakeWithItsDefaults) {
  ParticleSystem* ps = GameObject::Create("Loop")->AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying());
  rt_.RunFrames(60);
  // 10 per second for a second, each living a second.
  EXPECT_NEAR(ps->particleCount(), 10, 2);
  EXPECT_TRUE(ps->isPlaying());
}

// Nothing dies here, as particles live 10 s. After 0.01 s the rate has earned only 0.2 of a
// particle, so the count is the burst of 5. At 1 s it is 5 + 20 = 25, and half a second into the
// next cycle 25 + 5 + 10 = 40. The tolerance of one allows for rounding at the cycle's edge.
TEST_F(ParticleSystemTest, BurstOpensEveryCycleAndRateFillsIt) {
  ParticleSystem* ps = Make();
  ps->burstCount = 5;
  ps->emissionRate = 20;
  ps->duration = 1;
  ps->startLifetime = 10;
  ps->loop = true;
  ps->Play();
  ps->Simulate(0.01f);
  EXPECT_EQ(ps->particleCount(), 5);
  ps->Simulate(0.99f);
  EXPECT_NEAR(ps->particleCount(), 25, 1);
  ps->Simulate(0.5f);  // the second cycle opens with another burst
  EXPECT_NEAR(ps->particleCount(), 40, 1);
}

TEST_F(ParticleSystemTest, OneShotWithDestroyRemovesItsObjectWhenTheLastParticleDies) {
  ParticleSystem* ps = Make("Particle_Item_Star_Add");
  ps->burstCount = 8;
  ps->loop = false;
  ps->duration = 0.5f;
  ps->startLifetime = 1.0f;
  ps->stopAction = ParticleStopAction::Destroy;
  ps->Play();
  // The reference turns false once the object is destroyed, so the end can be checked without
  // touching ps, which is gone by then.
  Ref<GameObject> effect(ps->gameObject());
  rt_.RunFrames(33);  // past 0.5 s: emitting is over, particles still alive
  ASSERT_TRUE(effect);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 8);
  // The burst came at the start and lives 1 s. 33 + 40 = 73 frames is about 1.2 s, so the
  // particles have died and the stop action has run.
  rt_.RunFrames(40);
  EXPECT_FALSE(effect);
}

TEST_F(ParticleSystemTest, StopEndsPlayingAndLetsParticlesFinishUnlessCleared) {
  ParticleSystem* ps = Make();
  ps->burstCount = 3;
  ps->startLifetime = 1;
  ps->Play();
  ps->Simulate(0.1f);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  // Only 0.2 s of the 1 s lifetime has passed, so the three particles are still there although the
  // system no longer counts as playing.
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 3);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesRiseAlongTheConeFallWithGravityAndFade) {
  ParticleSystem* ps = Make();
  ps->transform()->SetPosition({1, 2, 3});
  ps->shapeAngle = 0;
  ps->startSpeed = 4;
  ps->startLifetime = 2;
  ps->gravityModifier = 1;
  ps->startColor = Color(1, 0, 0, 1);
  ps->endColor = Color(1, 0, 0, 0);
  ps->startSize = 1;
  ps->endSize = 3;
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_EQ(ps->particles()[0].position, glm::vec3(1, 2, 3));
  // Small steps keep the integration close to the exact height 2 + 4 - 4.905 = 1.095, and the 0.1
  // tolerance covers the rest. One second is half of the 2 s lifetime, so alpha is halfway from 1
  // to 0 and size halfway from 1 to 3.
  for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);  // one second
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
  EXPECT_NEAR(p.position.y, 2.0f + 4.0f - 0.5f * 9.81f, 0.1f);
  EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-3f);
  EXPECT_NEAR(ps->SizeOf(p), 2.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, EmissionFollowsTheEmitterRotation) {
  ParticleSystem* ps = Make();
  ps->transform()->SetEulerAngles({90, 0, 0});  // +y tips toward +z
  // A zero angle narrows the cone to its axis, so the direction is exact and not random.
  ps->shapeAngle = 0;
  ps->startSpeed = 1;
  ps->Emit(1);
  const glm::vec3 v = ps->particles()[0].velocity;
  EXPECT_NEAR(v.z, 1.0f, 1e-4f);
  EXPECT_NEAR(v.y, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmissionAndDelayHoldsItBack) {
  ParticleSystem* ps = Make();
  ps->maxParticles = 4;
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 4);
  ps->Clear();
  ps->maxParticles = 100;
  ps->burstCount = 2;
  ps->startDelay = 0.5f;
  ps->Play();
  // At 0.4 s the 0.5 s delay still holds the burst back; the next step reaches 0.6 s and releases
  // it.
  ps->Simulate(0.4f);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Simulate(0.2f);
  EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleSystemTest, PausedGameTimeFreezesTheEffect) {
  ParticleSystem* ps = Make();
  ps->burstCount = 2;
  ps->Play();
  rt_.RunFrames(1);
  const glm::vec3 before = ps->particles()[0].position;
  Time::SetTimeScale(0.0f);
  rt_.RunFrames(30);
  // Time scale is global, so it is put back before the check and cannot leak into later tests.
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(ps->particles()[0].position, before);
}

TEST_F(ParticleSystemTest, SavedFieldsNameTheShapeBlendAndStopAction) {
  ParticleSystem* ps = Make();
  Json json;
  ASSERT_TRUE(ParseJson(R"({"shape": "sphere", "blend": "Additive", "stopAction": "Destroy", "burstCount": 12,
      "startColor": [1, 0.8, 0, 1], "loop": false, "gravityModifier": 0.5})", json));
  JsonReader reader(json);
  ps->Fields(reader);
  EXPECT_TRUE(reader.Ok()) << reader.Error();
  // Names are read without regard to case but written in one fixed spelling, so "sphere" comes
  // back out as "Sphere".
  EXPECT_EQ(ps->shape, ParticleShape::Sphere);
  EXPECT_EQ(ps->blend, ParticleBlend::Additive);
  EXPECT_EQ(ps->stopAction, ParticleStopAction::Destroy);
  EXPECT_EQ(ps->burstCount, 12);
  EXPECT_FALSE(ps->loop);

  Json out = Json::object();
  JsonWriter writer(out);
  ps->Fields(writer);
  EXPECT_EQ(out["shape"], "Sphere");
  EXPECT_EQ(out["stopAction"], "Destroy");

  LogCapture log;
  Json bad;
  ASSERT_TRUE(ParseJson(R"({"shape": "donut"})", bad));
  JsonReader badReader(bad);
  ps->Fields(badReader);
  // An unknown name keeps the value read earlier instead of falling back to a default.
  EXPECT_EQ(ps->shape, ParticleShape::Sphere);
  EXPECT_TRUE(log.Contains("donut"));
}

}  // namespace
}  // namespace dm
