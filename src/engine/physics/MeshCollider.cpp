/*
 * Chooses the mesh a collider is built from and announces a shape change when that choice or the
 * convex setting changes. A path or primitive name fills mesh_. While mesh_ is null, sharedMesh()
 * looks up the object's MeshFilter on each call, and CreateShape() builds from whatever it
 * returns.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/FieldVisitor.h"
#include "engine/physics/detail/ColliderShape.h"
#include "engine/resources/MeshFilter.h"
#include "engine/resources/Resources.h"

namespace dm {
namespace {
constexpr std::string_view kPrimitivePrefix = "primitive:";
}

void MeshCollider::SetConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  ShapeChanged();
}

std::shared_ptr<Mesh> MeshCollider::sharedMesh() const {
  if (mesh_) return mesh_;
  if (gameObject() == nullptr) return nullptr;
  const auto* filter = GetComponent<MeshFilter>();
  return filter != nullptr ? filter->mesh : nullptr;
}

void MeshCollider::SetMeshPath(std::string path) {
  meshPath_ = std::move(path);
  // Cleared first, so an empty path or an unknown primitive leaves no stale mesh and sharedMesh()
  // falls back to the MeshFilter's. With "primitive:Cube", the 10-character prefix is cut and
  // "Cube" is looked up.
  mesh_.reset();
  if (meshPath_.compare(0, kPrimitivePrefix.size(), kPrimitivePrefix) == 0) {
    const std::string_view name = std::string_view(meshPath_).substr(kPrimitivePrefix.size());
    mesh_ = Mesh::SharedPrimitive(name);
    if (!mesh_) {
      Log::Error("MeshCollider on " + (gameObject() != nullptr ? gameObject()->name() : std::string("?")) +
                 ": unknown primitive \"" + std::string(name) + "\"");
    }
  } else if (!meshPath_.empty()) {
    mesh_ = Resources::Load<Mesh>(meshPath_);
  }
  ShapeChanged();
}

void MeshCollider::Fields(FieldVisitor& visitor) {
  Collider::Fields(visitor);
  bool convex = convex_;
  std::string path = meshPath_;
  visitor.Field("convex", convex);
  visitor.Field("mesh", path);
  if (visitor.IsReading()) {
    SetConvex(convex);
    // Skipping an unchanged path avoids another load and shape change.
    if (path != meshPath_) SetMeshPath(std::move(path));
  }
}

std::unique_ptr<detail::ColliderShape> MeshCollider::CreateShape(const glm::vec3& scale, bool convex) const {
  const std::shared_ptr<Mesh> mesh = sharedMesh();
  if (!mesh) return nullptr;
  return detail::MakeMeshShape(*mesh, scale, convex || convex_);
}

}  // namespace dm
