#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Euler.h"

namespace dm {
namespace {

void ExpectVec(const glm::vec3& got, const glm::vec3& want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

TEST(Euler, WorldConventions) {
  // Yaw +90 turns forward (+z) to the right (+x); pitch +90 tips it down.
  ExpectVec(QuatFromEuler(0, 90, 0) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectVec(QuatFromEuler(90, 0, 0) * glm::vec3(0, 0, 1), {0, -1, 0});
  ExpectVec(QuatFromEuler(0, 0, 90) * glm::vec3(1, 0, 0), {0, 1, 0});
  // Order: roll, then pitch, then yaw about fixed axes.
  const glm::quat q = QuatFromEuler(30, 40, 50);
  const glm::quat manual = AngleAxis(40, {0, 1, 0}) * AngleAxis(30, {1, 0, 0}) * AngleAxis(50, {0, 0, 1});
  EXPECT_LT(QuatAngle(q, manual), 1e-3f);
}

TEST(Euler, ReadsBackInZeroTo360) {
  struct Case { glm::vec3 in, out; };
  const Case cases[] = {
      {{0, -90, 0}, {0, 270, 0}},   {{10, 20, 30}, {10, 20, 30}},  {{-10, 0, 0}, {350, 0, 0}},
      {{0, 450, 0}, {0, 90, 0}},    {{0, 0, -45}, {0, 0, 315}},    {{45, 180, 0}, {45, 180, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec3 e = EulerFromQuat(QuatFromEuler(c.in));
    ExpectVec(e, c.out, 2e-3f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
  }
  // Past the pitch limit the angles change but the rotation is the same.
  const glm::quat q = QuatFromEuler(100, 0, 0);
  EXPECT_LT(QuatAngle(QuatFromEuler(EulerFromQuat(q)), q), 1e-2f);
}

TEST(Transform, ReparentKeepingOrNotKeepingWorldPose) {
  Runtime rt;
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  parent->transform()->SetLocalScale({2, 2, 2});

  GameObject* a = GameObject::Create("A");
  a->transform()->SetPosition({0, 0, 5});
  a->transform()->SetParent(parent->transform(), true);
  ExpectVec(a->transform()->position(), {0, 0, 5});
  ExpectVec(a->transform()->lossyScale(), {1, 1, 1});
  ExpectVec(a->transform()->localPosition(), {-2.5f, 0, -5});  // (-10,0,5) seen from the turned, doubled parent
  EXPECT_NEAR(a->transform()->localEulerAngles().y, 270.0f, 1e-3f);

  GameObject* b = GameObject::Create("B");
  b->transform()->SetLocalPosition({0, 0, 1});
  b->transform()->SetParent(parent->transform(), false);
  ExpectVec(b->transform()->localPosition(), {0, 0, 1});
  ExpectVec(b->transform()->position(), {12, 0, 0});  // forward of the parent is +x, scaled by 2
  ExpectVec(b->transform()->forward(), {1, 0, 0});

  // Back to the root keeps the world pose and rejoins the scene's roots.
  a->transform()->SetParent(nullptr);
  ExpectVec(a->transform()->position(), {0, 0, 5});
  EXPECT_EQ(rt.activeScene()->roots().back(), a);
  // No loops.
  parent->transform()->SetParent(b->transform());
  EXPECT_EQ(parent->transform()->parent(), nullptr);
}

TEST(Transform, SiblingOrderAndFind) {
  Runtime rt;
  GameObject* root = GameObject::Create("GameRoot");
  GameObject* plane = GameObject::Create("Plane", root->transform());
  GameObject* object = GameObject::Create("Object", root->transform());
  GameObject* deep = GameObject::Create("Arrow", object->transform());
  EXPECT_EQ(root->transform()->GetChild(1), object->transform());
  object->transform()->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0), object->transform());
  EXPECT_EQ(plane->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform()->Find("Object/Arrow"), deep->transform());
  EXPECT_EQ(root->transform()->Find("Object/Nope"), nullptr);
  EXPECT_EQ(GameObject::Find("GameRoot/Object/Arrow"), deep);
  EXPECT_EQ(GameObject::Find("Arrow"), deep);
  // Inactive objects are not found by name, but are found by child path.
  object->SetActive(false);
  EXPECT_EQ(GameObject::Find("Arrow"), nullptr);
  EXPECT_EQ(root->transform()->Find("Object/Arrow"), deep->transform());
  EXPECT_EQ(root->transform()->GetChild(7), nullptr);
}

}  // namespace
}  // namespace dm
