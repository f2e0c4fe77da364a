#pragma once
// Merges static MeshRenderers into a few large meshes: one per material, layer, shadow
// receipt and ground cell (cells keep batches cullable, so a narrow mirror camera skips
// most of a large stage). The merged vertices are in world space. The batches are rebuilt
// only when the set of static renderers or anything drawn from them changed: renderers
// enabled or disabled, moved, given other materials or meshes, or moved to another layer.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/GpuMesh.h"
#include "engine/resources/Mesh.h"

namespace dm {

class Material;
class MeshRenderer;

class StaticBatcher {
 public:
  struct Batch {
    std::shared_ptr<Material> material;
    int layer = 0;
    bool receiveShadows = true;
    Bounds bounds;
    GpuMesh gpu;
    int sourceCount = 0;  // renderer submeshes merged into it
  };

  // Side of the square ground cells batches are split by, in world units.
  static constexpr float kCellSize = 48.0f;

  // Checks the static renderers and rebuilds when they changed (or the context was
  // remade); `fallback` stands in for missing materials. True when it rebuilt.
  bool Update(const std::vector<MeshRenderer*>& staticRenderers, const std::shared_ptr<Material>& fallback);

  const std::vector<std::unique_ptr<Batch>>& batches() const { return batches_; }
  int rebuildCount() const { return rebuildCount_; }
  void Clear();

 private:
  std::uint64_t Signature(const std::vector<MeshRenderer*>& renderers) const;
  void Rebuild(const std::vector<MeshRenderer*>& renderers, const std::shared_ptr<Material>& fallback);

  std::vector<std::unique_ptr<Batch>> batches_;
  std::uint64_t signature_ = 0;
  bool built_ = false;
  int rebuildCount_ = 0;
};

}  // namespace dm
