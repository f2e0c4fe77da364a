// Wheel colliders on a four-wheel box: the sign conventions the bus's drive law relies on.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/math/Euler.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/WheelCollider.h"

namespace dm::test {
namespace {

// Gives each test its own car, already at rest on the ground. Wheels 0 and 1 are the front pair (z
// = 1.4), 2 and 3 the rear pair; even indices sit at x = -0.9, odd ones at x = 0.9.
class VehicleTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Ground();
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    car->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 4.0f});
    body = car->AddComponent<Rigidbody>();
    body->SetMass(1500.0f);
    // This is the level of the box's bottom face, half its 1 m height below the middle. A low
    // centre of mass keeps the car from tipping when it steers.
    body->SetCenterOfMass({0.0f, -0.5f, 0.0f});
    const glm::vec3 corners[4] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      GameObject* w = GameObject::Create("Wheel" + std::to_string(i), car->transform());
      w->transform()->SetLocalPosition(corners[i]);
      wheels[i] = w->AddComponent<WheelCollider>();
      wheels[i]->radius = 0.4f;
    }
    // A hundred steps are 2 s. Without them the tests would start on a car still dropping onto its
    // springs.
    Steps(100);  // settle on the springs
  }

  // Writes the same inputs to the wheels before each step, then advances one step. Torque and
  // brake go to all four wheels, the steering angle to the front pair alone. The values stay on
  // the wheels after the call.
  void Drive(float torque, float steer, float brake, int steps) {
    for (int s = 0; s < steps; ++s) {
      for (int i = 0; i < 4; ++i) {
        wheels[i]->motorTorque = torque;
        wheels[i]->brakeTorque = brake;
        wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
      }
      Steps(1);
    }
  }

  Rigidbody* body = nullptr;
  WheelCollider* wheels[4] = {};
};

TEST_F(VehicleTest, RestsOnItsWheels) {
  float load = 0.0f;
  for (WheelCollider* w : wheels) {
    EXPECT_TRUE(w->isGrounded());
    EXPECT_EQ(w->attachedRigidbody(), body);
    glm::vec3 p;
    glm::quat q;
    w->GetWorldPose(p, q);
    EXPECT_NEAR(p.y, 0.4f, 0.03f) << "the wheel's centre sits one radius above the ground";
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    load += hit.force;
  }
  // The expected sum is 14715 N; the tolerance is about a tenth of it.
  EXPECT_NEAR(load, 1500.0f * 9.81f, 1500.0f) << "the springs carry the weight";
  EXPECT_LT(glm::length(body->velocity()), 0.05f);
  // The chassis floats above the ground: no contact with it.
  EXPECT_GT(body->transform()->position().y - 0.5f, 0.1f);
}

TEST_F(VehicleTest, PositiveTorqueDrivesTowardPlusZ) {
  // Ideally four wheels at 150 / 0.4 = 375 N each push 1500 kg at 1 m/s², which gives 2 m/s and 2
  // m after 2 s. The limits below leave room for losses.
  Drive(150.0f, 0.0f, 0.0f, 100);
  const glm::vec3 p = body->transform()->position();
  EXPECT_GT(p.z, 0.8f);
  EXPECT_NEAR(p.x, 0.0f, 0.05f);
  EXPECT_GT(body->velocity().z, 1.0f);
  EXPECT_GT(wheels[0]->rpm(), 0.0f) << "rolling forward counts as positive revolutions";

  // The car is still rolling forward here, so the 6 s must first stop it and then back it up.
  Drive(-150.0f, 0.0f, 0.0f, 300);
  EXPECT_LT(body->velocity().z, -0.5f) << "negative torque reverses";
}

TEST_F(VehicleTest, PositiveSteerTurnsTowardPlusX) {
  Drive(150.0f, 25.0f, 0.0f, 200);
  const glm::vec3 p = body->transform()->position();
  const glm::vec3 forward = body->transform()->forward();
  EXPECT_GT(p.z, 1.0f);
  EXPECT_GT(p.x, 0.3f);
  EXPECT_GT(forward.x, 0.2f) << "the heading turned to the right";
  // The steered wheel's mesh pose turns the same way: its axle (which rolling leaves alone)
  // swings from the body's right toward the back.
  glm::vec3 wp;
  glm::quat wq;
  wheels[0]->GetWorldPose(wp, wq);
  const glm::vec3 axle = wq * glm::vec3(1, 0, 0);
  EXPECT_LT(glm::dot(axle, forward), -0.3f);
  // Both vectors are in world space, so the car's own heading cancels out and the steering angle
  // remains: -sin 25° is about -0.42.
  EXPECT_NEAR(glm::dot(axle, forward), -std::sin(25.0f * kDeg2Rad), 0.05f);
}

TEST_F(VehicleTest, BrakeStopsAndHolds) {
  Drive(150.0f, 0.0f, 0.0f, 100);
  // Fatal on purpose: stopping proves nothing unless the car was moving first.
  ASSERT_GT(glm::length(body->velocity()), 1.0f);
  Drive(0.0f, 0.0f, 750.0f, 75);
  EXPECT_LT(glm::length(body->velocity()), 0.05f);
  // Taken once the car has stopped, as the mark that the next second of torque must not shift.
  const float z = body->transform()->position().z;
  // Held on the brake, motor torque on the same wheels does nothing.
  Drive(150.0f, 0.0f, 750.0f, 50);
  EXPECT_NEAR(body->transform()->position().z, z, 0.02f);
}

}  // namespace
}  // namespace dm::test
