#pragma once
// Bullet shapes for colliders (internal). Sizes arrive already scaled by the object's
// lossy scale; every shape is exact at its surface (margins are taken inside).
#include <memory>

#include <glm/vec3.hpp>

class btCollisionShape;

namespace dm {
class Mesh;
}

namespace dm::detail {

struct TriangleMeshData;

struct ColliderShape {
  ColliderShape();
  ~ColliderShape();
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<const TriangleMeshData> triangles;  // shared by colliders of one mesh
  float volume = 0.0f;  // weights the automatic centre of mass
};

std::unique_ptr<ColliderShape> MakeBoxShape(const glm::vec3& size);
std::unique_ptr<ColliderShape> MakeSphereShape(float radius);
// direction: 0 = x, 1 = y, 2 = z; height includes both caps.
std::unique_ptr<ColliderShape> MakeCapsuleShape(float radius, float height, int direction);
// A triangle mesh (static or kinematic use) or, when convex, the convex hull of its vertices.
// Null for an empty or broken mesh.
std::unique_ptr<ColliderShape> MakeMeshShape(const Mesh& mesh, const glm::vec3& scale, bool convex);

}  // namespace dm::detail
