#pragma once
// Trigger and collision events (internal).
//
// After each step, the pairs of colliders that touch are read from Bullet's contact
// manifolds: a trigger pair when some point lies at negative distance (true overlap, not
// just overlapping boxes), a solid pair when some point lies within kContactOffset.
// Compared with the pairs reported before, each pair gets Enter (first step), Stay (later
// steps) or Exit (the step after it stopped touching, or after a side was disabled,
// deactivated or destroyed). Events go out triggers first, then collisions, each in the
// order of the pair's collider instance ids; a pair's lower-id side hears first.
//
// Receivers: every component on each collider's object and, when the collider sits below
// its rigid body, on the body's object too; components that are disabled still hear
// (a disabled behaviour may want to enable itself), objects that are inactive or destroyed
// do not. A pair whose collider was disabled or destroyed by an earlier handler in the same
// step is not entered (or is left for an Exit in the next step). The event records hold
// shared references, so handlers may destroy anything.
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

class btDispatcher;

namespace dm {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace dm

namespace dm::detail {

struct PhysicsObject;

class ContactEvents {
 public:
  // Solid contacts count up to this separation (m).
  static constexpr float kContactOffset = 0.01f;

  void Collect(btDispatcher& dispatcher);
  void Dispatch();
  void Clear();

 private:
  struct PairKey {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    auto operator<=>(const PairKey&) const = default;
  };
  struct Side {
    std::shared_ptr<Collider> collider;
    std::shared_ptr<GameObject> object;
    std::shared_ptr<Rigidbody> body;
    std::shared_ptr<GameObject> bodyObject;
    glm::vec3 velocity{0.0f};
  };
  struct Sample {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // toward side a
    float separation = 0.0f;
    float impulse = 0.0f;
  };
  struct Touch {
    bool trigger = false;
    Side a, b;
    std::vector<Sample> contacts;
  };
  enum class Phase { Enter, Stay, Exit };
  struct Event {
    Phase phase = Phase::Enter;
    PairKey key;
    Touch touch;
  };

  static Side MakeSide(Collider* collider, const PhysicsObject& object);
  static bool IsLive(const Collider& collider);
  void Deliver(const Event& e);

  std::map<PairKey, Touch> touching_;
  std::map<PairKey, Touch> reported_;  // contacts left empty
};

}  // namespace dm::detail
