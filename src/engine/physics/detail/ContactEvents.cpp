/*
 * Turns Bullet's contact points into enter, stay and exit calls on components. Collect rebuilds
 * touching_ from the manifolds, then Dispatch compares it with reported_, sorts the resulting
 * events and passes them to Deliver, which updates reported_ and calls the handlers. Collect has
 * to run before each Dispatch: Dispatch empties touching_, so a second call alone would report an
 * exit for every recorded pair.
 */
#include "engine/physics/detail/ContactEvents.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsObject.h"

namespace dm::detail {
namespace {

template <class T>
std::shared_ptr<T> SharedOf(T* object) {
  if (object == nullptr) return nullptr;
  return std::static_pointer_cast<T>(object->shared_from_this());
}

// Calls `send` on each component of the object while the object stays alive and active.
template <class F>
void SendToObject(GameObject* go, F&& send) {
  if (go == nullptr || go->IsDestroyed() || !go->activeInHierarchy()) return;
  const auto components = go->components();  // handlers may add or remove components
  for (const auto& c : components) {
    // Checked again before each component, because the previous handler may have destroyed or
    // deactivated the object.
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
    if (!c->IsDestroyed()) send(*c);
  }
}

// The collider's object, then its body's object when that is another one.
template <class F>
void SendToSide(GameObject* object, GameObject* bodyObject, F&& send) {
  SendToObject(object, send);
  // The comparison keeps a collider on the body's own object from hearing the same event twice.
  if (bodyObject != nullptr && bodyObject != object) SendToObject(bodyObject, send);
}

}  // namespace

ContactEvents::Side ContactEvents::MakeSide(Collider* collider, const PhysicsObject& object) {
  Side s;
  s.collider = SharedOf(collider);
  s.object = SharedOf(collider->gameObject());
  s.body = SharedOf(object.rigidbody);
  s.bodyObject = object.rigidbody != nullptr ? SharedOf(object.rigidbody->gameObject()) : nullptr;
  // A body reports its preStepVelocity, not the velocity it has now. Objects that are neither
  // bodies nor kinematic keep the zero default.
  if (object.kind == ObjectKind::Body) {
    s.velocity = object.preStepVelocity;
  } else if (const btRigidBody* rb = object.rigid(); rb != nullptr && object.kinematic) {
    s.velocity = ToGlm(rb->getLinearVelocity());  // a static collider moved by code
  }
  return s;
}

// A null owner means the collider is in no physics object, so it fails this test even if it is
// enabled and active.
bool ContactEvents::IsLive(const Collider& c) {
  return !c.IsDestroyed() && c.enabled() && c.gameObject()->activeInHierarchy() && c.physicsState().owner != nullptr;
}

void ContactEvents::Collect(btDispatcher& dispatcher) {
  touching_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const auto* o0 = static_cast<const PhysicsObject*>(m->getBody0()->getUserPointer());
    const auto* o1 = static_cast<const PhysicsObject*>(m->getBody1()->getUserPointer());
    if (o0 == nullptr || o1 == nullptr) continue;
    const bool trigger = o0->IsTrigger() || o1->IsTrigger();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      const float distance = pt.getDistance();
      // A gap of 0.005 counts for solids but not for triggers; a distance of -0.001 counts for
      // both.
      if (trigger ? distance >= 0.0f : distance > kContactOffset) continue;
      // One physics object can hold several colliders, so the point's index selects which of them
      // touched.
      Collider* c0 = o0->ColliderAt(pt.m_index0);
      Collider* c1 = o1->ColliderAt(pt.m_index1);
      if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
      // Ordering by id gives a pair one key whichever way round Bullet lists it: ids 9 and 4
      // become {4, 9}, and the sides are swapped to match.
      const bool swap = c0->GetInstanceID() > c1->GetInstanceID();
      const PairKey key = swap ? PairKey{c1->GetInstanceID(), c0->GetInstanceID()}
                               : PairKey{c0->GetInstanceID(), c1->GetInstanceID()};
      // Further points of the same pair find the existing entry, so they add samples without
      // building the sides again.
      auto [it, fresh] = touching_.try_emplace(key);
      Touch& t = it->second;
      if (fresh) {
        t.trigger = trigger;
        t.a = swap ? MakeSide(c1, *o1) : MakeSide(c0, *o0);
        t.b = swap ? MakeSide(c0, *o0) : MakeSide(c1, *o1);
      }
      if (trigger) continue;
      // Bullet's normal points from body 1 toward body 0.
      const glm::vec3 normalTo0 = ToGlm(pt.m_normalWorldOnB);
      Sample s;
      s.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
      // The stored normal must point toward side a. After a swap side a is body 1, so Bullet's
      // normal is reversed.
      s.normal = swap ? -normalTo0 : normalTo0;
      s.separation = distance;
      s.impulse = pt.getAppliedImpulse();
      t.contacts.push_back(s);
    }
  }
}

void ContactEvents::Dispatch() {
  // All events are gathered before the first handler runs, so handlers cannot disturb the loops
  // over the two maps.
  std::vector<Event> events;
  events.reserve(touching_.size() + reported_.size());
  for (auto it = reported_.begin(); it != reported_.end();) {
    if (touching_.find(it->first) == touching_.end()) {
      // The record moves into the event and is erased at once, so an exit is sent a single time
      // and its shared references last until delivery.
      events.push_back({Phase::Exit, it->first, std::move(it->second)});
      it = reported_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [key, touch] : touching_) {
    const Phase phase = reported_.count(key) != 0 ? Phase::Stay : Phase::Enter;
    events.push_back({phase, key, std::move(touch)});
  }
  // The touches have been moved from, so the leftover entries are of no further use.
  touching_.clear();
  std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
    if (x.touch.trigger != y.touch.trigger) return x.touch.trigger;
    return x.key < y.key;
  });
  for (const Event& e : events) Deliver(e);
}

void ContactEvents::Deliver(const Event& e) {
  const Touch& t = e.touch;
  if (e.phase != Phase::Exit) {
    // Returning before the record is written leaves a new pair unreported, while a pair already
    // known keeps its old record and can still get its exit. Exits skip this test, so the
    // remaining side hears even if the other collider is gone.
    if (!IsLive(*t.a.collider) || !IsLive(*t.b.collider)) return;
    // Contacts are not copied into the record, so a later exit arrives with an empty contact list.
    Touch& record = reported_[e.key];
    record.trigger = t.trigger;
    record.a = t.a;
    record.b = t.b;
  }
  if (t.trigger) {
    auto sendTo = [&](const Side& self, Collider& other) {
      SendToSide(self.object.get(), self.bodyObject.get(), [&](Component& c) {
        switch (e.phase) {
          case Phase::Enter: c.OnTriggerEnter(other); break;
          case Phase::Stay: c.OnTriggerStay(other); break;
          case Phase::Exit: c.OnTriggerExit(other); break;
        }
      });
    };
    sendTo(t.a, *t.b.collider);
    sendTo(t.b, *t.a.collider);
    return;
  }
  auto collisionFor = [&](const Side& self, const Side& other, float sign) {
    Collision col;
    col.collider = other.collider.get();
    col.rigidbody = other.body.get();
    col.gameObject = other.body != nullptr ? other.bodyObject.get() : other.object.get();
    // Velocity of the other side as seen from this one: falling at (0, -5, 0) onto something at
    // rest gives (0, 5, 0).
    col.relativeVelocity = other.velocity - self.velocity;
    col.contacts.reserve(t.contacts.size());
    for (const Sample& s : t.contacts) {
      // Samples point toward side a, so side b passes -1 to get normals toward itself.
      const glm::vec3 normal = s.normal * sign;
      col.contacts.push_back({s.point, normal, s.separation, self.collider.get(), other.collider.get()});
      // Impulses add up as vectors: 2 and 3 along the same normal give 5, while opposite normals
      // cancel.
      col.impulse += normal * s.impulse;
    }
    return col;
  };
  auto sendTo = [&](const Side& self, const Collision& col) {
    SendToSide(self.object.get(), self.bodyObject.get(), [&](Component& c) {
      switch (e.phase) {
        case Phase::Enter: c.OnCollisionEnter(col); break;
        case Phase::Stay: c.OnCollisionStay(col); break;
        case Phase::Exit: c.OnCollisionExit(col); break;
      }
    });
  };
  sendTo(t.a, collisionFor(t.a, t.b, 1.0f));
  sendTo(t.b, collisionFor(t.b, t.a, -1.0f));
}

// Forgets all pairs without sending exits; a pair still touching at the next Collect is entered
// anew.
void ContactEvents::Clear() {
  touching_.clear();
  reported_.clear();
}

}  // namespace dm::detail
