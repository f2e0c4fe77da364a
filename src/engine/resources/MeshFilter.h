#pragma once
// The geometry of an object, drawn by the MeshRenderer beside it and used by MeshCollider.
// Saved field "mesh": a resource path of a ".mesh" model ("Models/Bus_01") or a primitive,
// "primitive:box", "primitive:cylinder", "primitive:plane", "primitive:sphere", "primitive:quad".
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Mesh.h"

namespace dm {

class MeshFilter : public Component {
  DM_COMPONENT(MeshFilter)

 public:
  // May be set directly (a mesh built in code); meshPath() then no longer describes it.
  std::shared_ptr<Mesh> mesh;

  const std::string& meshPath() const { return meshPath_; }
  // Loads the model or primitive; a missing one is logged and leaves `mesh` null.
  void SetMeshPath(std::string path);

  void Fields(FieldVisitor& visitor) override;

 private:
  std::string meshPath_;
};

}  // namespace dm
