#include "engine/physics/detail/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include "engine/math/MathUtil.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/resources/Mesh.h"

namespace dm::detail {

// Triangle data copied out of a Mesh with its bounding volume tree, shared by every
// collider of that mesh version (Mesh versions are unique across meshes).
struct TriangleMeshData {
  std::vector<float> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

namespace {

// Below this a dimension is treated as a sliver, so Bullet's shapes stay valid.
constexpr float kMinDimension = 1e-4f;
// Margin of convex hulls; the hull is shrunk by it so the surface stays where the mesh is.
constexpr float kHullMargin = 0.01f;

float Dim(float v) { return std::max(std::fabs(v), kMinDimension); }

std::shared_ptr<const TriangleMeshData> SharedTriangles(const Mesh& mesh) {
  static std::unordered_map<std::uint64_t, std::weak_ptr<const TriangleMeshData>> cache;
  auto it = cache.find(mesh.version());
  if (it != cache.end()) {
    if (auto live = it->second.lock()) return live;
  }
  auto data = std::make_shared<TriangleMeshData>();
  data->vertices.reserve(mesh.positions().size() * 3);
  for (const glm::vec3& p : mesh.positions()) {
    data->vertices.push_back(p.x);
    data->vertices.push_back(p.y);
    data->vertices.push_back(p.z);
  }
  data->indices.reserve(mesh.indices().size());
  for (std::uint32_t i : mesh.indices()) data->indices.push_back(static_cast<int>(i));

  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(mesh.positions().size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
  part.m_vertexStride = 3 * sizeof(float);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  data->array = std::make_unique<btTriangleIndexVertexArray>();
  data->array->addIndexedMesh(part, PHY_INTEGER);
  data->bvh = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true, true);

  // Drop entries of meshes that are gone now and then, so the table does not grow forever.
  if (cache.size() > 256) {
    for (auto e = cache.begin(); e != cache.end();) e = e->second.expired() ? cache.erase(e) : std::next(e);
  }
  cache[mesh.version()] = data;
  return data;
}

}  // namespace

ColliderShape::ColliderShape() = default;
ColliderShape::~ColliderShape() = default;

std::unique_ptr<ColliderShape> MakeBoxShape(const glm::vec3& size) {
  auto out = std::make_unique<ColliderShape>();
  const btVector3 half(Dim(size.x) * 0.5f, Dim(size.y) * 0.5f, Dim(size.z) * 0.5f);
  out->shape = std::make_unique<btBoxShape>(half);
  out->volume = 8.0f * half.x() * half.y() * half.z();
  return out;
}

std::unique_ptr<ColliderShape> MakeSphereShape(float radius) {
  auto out = std::make_unique<ColliderShape>();
  const float r = Dim(radius);
  out->shape = std::make_unique<btSphereShape>(r);
  out->volume = 4.0f / 3.0f * kPi * r * r * r;
  return out;
}

std::unique_ptr<ColliderShape> MakeCapsuleShape(float radius, float height, int direction) {
  auto out = std::make_unique<ColliderShape>();
  const float r = Dim(radius);
  // Bullet measures the straight part only; a capsule shorter than its caps is a sphere.
  const float straight = std::max(Dim(height) - 2.0f * r, 0.0f);
  switch (direction) {
    case 0: out->shape = std::make_unique<btCapsuleShapeX>(r, straight); break;
    case 2: out->shape = std::make_unique<btCapsuleShapeZ>(r, straight); break;
    default: out->shape = std::make_unique<btCapsuleShape>(r, straight); break;
  }
  out->volume = kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
  return out;
}

std::unique_ptr<ColliderShape> MakeMeshShape(const Mesh& mesh, const glm::vec3& scale, bool convex) {
  if (mesh.vertexCount() < 3 || mesh.triangleCount() < 1 || !mesh.IsValid()) return nullptr;
  auto out = std::make_unique<ColliderShape>();
  const Bounds b = mesh.bounds();
  const glm::vec3 size = b.size() * glm::abs(scale);
  out->volume = std::max(size.x, kMinDimension) * std::max(size.y, kMinDimension) * std::max(size.z, kMinDimension);

  if (!convex) {
    out->triangles = SharedTriangles(mesh);
    const btVector3 s(scale.x == 0.0f ? kMinDimension : scale.x, scale.y == 0.0f ? kMinDimension : scale.y,
                      scale.z == 0.0f ? kMinDimension : scale.z);
    out->shape = std::make_unique<btScaledBvhTriangleMeshShape>(out->triangles->bvh.get(), s);
    return out;
  }

  std::vector<float> coords;
  coords.reserve(mesh.positions().size() * 3);
  for (const glm::vec3& p : mesh.positions()) {
    coords.push_back(p.x * scale.x);
    coords.push_back(p.y * scale.y);
    coords.push_back(p.z * scale.z);
  }
  btConvexHullComputer hull;
  const int count = static_cast<int>(mesh.positions().size());
  const btScalar shrunk = hull.compute(coords.data(), 3 * sizeof(float), count, kHullMargin, 0.25f);
  auto shape = std::make_unique<btConvexHullShape>();
  if (shrunk >= 0.0f && hull.vertices.size() >= 4) {
    for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
    shape->setMargin(shrunk);  // the outer surface is the mesh's own
  } else {
    // Flat or degenerate: keep the raw points with no margin around them.
    for (int i = 0; i < count; ++i) {
      shape->addPoint(btVector3(coords[3 * i], coords[3 * i + 1], coords[3 * i + 2]), false);
    }
    shape->setMargin(0.0f);
  }
  shape->recalcLocalAabb();
  out->shape = std::move(shape);
  return out;
}

}  // namespace dm::detail
