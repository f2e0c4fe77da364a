#pragma once
// A collider made of a mesh: its triangles when static (or on a kinematic body), its convex
// hull when `convex` is set, when it is a trigger, or when it rides a moving body.
// With no mesh of its own it uses the MeshFilter's mesh on the same object. Edit a mesh in
// place? Call Refresh() afterwards.
// Saved field "mesh": a resource path or "primitive:<name>", as for MeshFilter; empty takes
// the MeshFilter's.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace dm {

class MeshCollider : public Collider {
  DM_COMPONENT(MeshCollider)

 public:
  bool convex() const { return convex_; }
  void SetConvex(bool convex);
  // The mesh it collides with: its own, else the MeshFilter's (may be null).
  std::shared_ptr<Mesh> sharedMesh() const;
  const std::string& meshPath() const { return meshPath_; }
  void SetMeshPath(std::string path);
  void Refresh() { ShapeChanged(); }

  void Fields(FieldVisitor& visitor) override;
  std::unique_ptr<detail::ColliderShape> CreateShape(const glm::vec3& scale, bool convex) const override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::string meshPath_;
  bool convex_ = false;
};

}  // namespace dm
