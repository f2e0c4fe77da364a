#pragma once
// What OnCollisionEnter/Stay/Exit receive: the other side of a contact, seen from the
// receiving object. Pointers are valid during the call only.
#include <vector>

#include <glm/vec3.hpp>

namespace dm {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
  glm::vec3 point{0.0f};
  // Points away from the other collider, toward the receiver (push the receiver along it
  // to separate the two).
  glm::vec3 normal{0.0f};
  // Negative while the two overlap.
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;     // the other collider
  Rigidbody* rigidbody = nullptr;   // its rigid body, if any
  // The other rigid body's object when it has one, else the other collider's object.
  GameObject* gameObject = nullptr;
  // Velocity of the other side minus the receiver's, before this step's impact.
  glm::vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;  // empty on exit
  // Total impulse of this step's contact forces on the receiver, N*s.
  glm::vec3 impulse{0.0f};

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
  Transform* transform() const;
};

}  // namespace dm
