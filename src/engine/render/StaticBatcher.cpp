/*
 * Turns a list of renderers into merged GPU meshes and keeps them until something they were made
 * from changes. Update hashes the inputs through Signature and compares the result with the stored
 * one. On a difference, Rebuild sorts the submeshes into pending batches on the CPU, then replaces
 * batches_ and uploads the new ones. Clear drops the batches and forces the next Update to
 * rebuild.
 */
#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace dm {
namespace {

// FNV-1a over 64-bit words.
struct Hasher {
  std::uint64_t value = 1469598103934665603ull;
  // Feeds the word in byte by byte, lowest first. The result depends on the order of the Add
  // calls, so the same renderers in another order give another signature.
  void Add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      value ^= (word >> (i * 8)) & 0xFFu;
      value *= 1099511628211ull;
    }
  }
  void Add(const void* pointer) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer))); }
};

// Submeshes that agree in all five fields share a batch. The material is compared by address, so
// two materials with equal contents stay apart.
struct BatchKey {
  const Material* material = nullptr;
  int layer = 0;
  bool receiveShadows = true;
  int cellX = 0;
  int cellZ = 0;
  bool operator<(const BatchKey& o) const {
    return std::tie(material, layer, receiveShadows, cellX, cellZ) <
           std::tie(o.material, o.layer, o.receiveShadows, o.cellX, o.cellZ);
  }
};

struct PendingBatch {
  std::shared_ptr<Material> material;
  std::vector<GpuVertex> vertices;
  std::vector<std::uint32_t> indices;
  // The box starts inside out, so the first renderer's bounds replace both corners.
  glm::vec3 min{1e30f};
  glm::vec3 max{-1e30f};
  int sources = 0;
};

}  // namespace

// Materials count by identity, not by content: the batch holds the same Material object, so edits
// to it need no new geometry.
std::uint64_t StaticBatcher::Signature(const std::vector<MeshRenderer*>& renderers) const {
  Hasher h;
  h.Add(GraphicsDevice::generation());
  h.Add(static_cast<std::uint64_t>(renderers.size()));
  for (const MeshRenderer* r : renderers) {
    h.Add(r);
    h.Add(r->transform()->version());
    h.Add(static_cast<std::uint64_t>(r->gameObject()->layer()));
    h.Add(static_cast<std::uint64_t>(r->receiveShadows));
    const Mesh* mesh = r->mesh();
    h.Add(mesh);
    // Mesh versions come from one counter shared by all meshes, so a new mesh at a reused address
    // still changes the hash.
    h.Add(mesh != nullptr ? mesh->version() : 0);
    for (const auto& m : r->sharedMaterials()) h.Add(m.get());
  }
  return h.value;
}

bool StaticBatcher::Update(const std::vector<MeshRenderer*>& renderers, const std::shared_ptr<Material>& fallback) {
  const std::uint64_t signature = Signature(renderers);
  bool stale = !built_ || signature != signature_;
  for (const auto& b : batches_) {
    if (!b->gpu.IsCurrent()) stale = true;
  }
  if (!stale) return false;
  Rebuild(renderers, fallback);
  signature_ = signature;
  built_ = true;
  ++rebuildCount_;
  return true;
}

void StaticBatcher::Clear() {
  batches_.clear();
  built_ = false;
}

void StaticBatcher::Rebuild(const std::vector<MeshRenderer*>& renderers, const std::shared_ptr<Material>& fallback) {
  std::map<BatchKey, PendingBatch> pending;
  for (MeshRenderer* r : renderers) {
    const Mesh* mesh = r->mesh();
    // IsValid guarantees that the indices stay within the vertices, which the offsetting below
    // relies on.
    if (mesh == nullptr || mesh->indices().empty() || !mesh->IsValid()) continue;
    const glm::mat4& world = r->transform()->localToWorldMatrix();
    const Bounds bounds = TransformBounds(mesh->bounds(), world);
    // The centre of the world bounds picks one cell for the whole renderer, even if it sticks out
    // over the edge. floor keeps cells equally wide across zero: -10 / 48 gives cell -1, where
    // truncation would give 0 and double that cell's width.
    const int cellX = static_cast<int>(std::floor(bounds.center.x / kCellSize));
    const int cellZ = static_cast<int>(std::floor(bounds.center.z / kCellSize));
    const auto& materials = r->sharedMaterials();
    // Vertices are shared by all submeshes of one renderer within one batch; a renderer
    // whose submeshes go to different batches copies them per batch.
    std::map<PendingBatch*, std::uint32_t> baseIn;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      std::shared_ptr<Material> material;
      // Submeshes beyond the material list reuse its last entry: with 2 materials, submesh 3 takes
      // index 1.
      if (!materials.empty()) material = materials[std::min<std::size_t>(s, materials.size() - 1)];
      if (!material) material = fallback;
      const BatchKey key{material.get(), r->gameObject()->layer(), r->receiveShadows, cellX, cellZ};
      // Inserting into a std::map never moves its other elements, so the address of a batch can
      // serve as a key in baseIn.
      PendingBatch& batch = pending[key];
      batch.material = material;
      auto base = baseIn.find(&batch);
      if (base == baseIn.end()) {
        // The stored base shifts this renderer's indices to its own vertices in the batch: with a
        // base of 100, index 3 becomes 103.
        base = baseIn.emplace(&batch, AppendVertices(*mesh, world, batch.vertices)).first;
        batch.min = glm::min(batch.min, bounds.min());
        batch.max = glm::max(batch.max, bounds.max());
      }
      const SubMesh sub = mesh->GetSubMesh(s);
      const auto& indices = mesh->indices();
      // A mirroring transform turns clockwise into counter-clockwise: swap two corners back.
      const bool mirrored = glm::determinant(glm::mat3(world)) < 0.0f;
      const std::uint32_t end = std::min<std::uint32_t>(sub.indexStart + sub.indexCount,
                                                        static_cast<std::uint32_t>(indices.size()));
      // An incomplete triangle at the end of the range is dropped.
      for (std::uint32_t i = sub.indexStart; i + 2 < end; i += 3) {
        const std::uint32_t a = base->second + indices[i];
        const std::uint32_t b = base->second + indices[i + 1];
        const std::uint32_t c = base->second + indices[i + 2];
        batch.indices.push_back(a);
        batch.indices.push_back(mirrored ? c : b);
        batch.indices.push_back(mirrored ? b : c);
      }
      ++batch.sources;
    }
  }
  batches_.clear();
  batches_.reserve(pending.size());
  for (auto& [key, p] : pending) {
    // A batch whose submeshes had no triangles gets no GPU mesh.
    if (p.indices.empty()) continue;
    auto batch = std::make_unique<Batch>();
    batch->material = p.material;
    batch->layer = key.layer;
    batch->receiveShadows = key.receiveShadows;
    batch->bounds.center = (p.min + p.max) * 0.5f;
    batch->bounds.extents = (p.max - p.min) * 0.5f;
    batch->sourceCount = p.sources;
    batch->gpu.Upload(p.vertices, p.indices);
    batches_.push_back(std::move(batch));
  }
}

}  // namespace dm
