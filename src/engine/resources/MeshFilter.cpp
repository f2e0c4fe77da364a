/*
 * Resolves a mesh path to a shared primitive or a loaded model, and saves and restores that path
 * as the component's "mesh" field.
 */
#include "engine/resources/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/FieldVisitor.h"
#include "engine/resources/Resources.h"

namespace dm {
namespace {
constexpr std::string_view kPrimitivePrefix = "primitive:";
}

void MeshFilter::SetMeshPath(std::string path) {
  meshPath_ = std::move(path);
  // Dropped first, so a failed load cannot leave the old geometry under the new path.
  mesh.reset();
  if (meshPath_.empty()) return;
  if (meshPath_.compare(0, kPrimitivePrefix.size(), kPrimitivePrefix) == 0) {
    const std::string_view name = std::string_view(meshPath_).substr(kPrimitivePrefix.size());
    mesh = Mesh::SharedPrimitive(name);
    if (!mesh) {
      Log::Error("MeshFilter on " + (gameObject() != nullptr ? gameObject()->name() : std::string("?")) +
                 ": unknown primitive \"" + std::string(name) + "\"");
    }
    return;
  }
  mesh = Resources::Load<Mesh>(meshPath_);
}

void MeshFilter::Fields(FieldVisitor& visitor) {
  if (!visitor.IsReading()) {
    visitor.Field("mesh", meshPath_);
    return;
  }
  std::string path = meshPath_;
  visitor.Field("mesh", path);
  // An unchanged path reloads only if `mesh` is null, so a mesh assigned in code survives a read.
  if (path != meshPath_ || (!mesh && !path.empty())) SetMeshPath(std::move(path));
}

}  // namespace dm
