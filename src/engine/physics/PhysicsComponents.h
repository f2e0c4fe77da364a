#pragma once
namespace dm {
// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and
// WheelCollider for prefab and scene files.
void RegisterPhysicsComponents();
}  // namespace dm
