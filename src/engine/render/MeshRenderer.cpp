/*
 * Keeps the list of enabled renderers and manages each one's material slots, mesh lookup and world
 * bounds. A slot starts out shared; material() and materials() replace it with a clone on first
 * use and mark it in instanced_, which must stay as long as materials_. Assigning a material makes
 * the slot shared again. The mesh comes through a cached MeshFilter on the same object.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/FieldVisitor.h"
#include "engine/render/AssetReference.h"
#include "engine/render/Material.h"
#include "engine/resources/MeshFilter.h"

namespace dm {
namespace {
std::vector<MeshRenderer*>& Registry() {
  static std::vector<MeshRenderer*> renderers;
  return renderers;
}
}  // namespace

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
  // Centre moves with the matrix; the extents grow by the absolute rotation-scale part.
  Bounds out;
  out.center = glm::vec3(m * glm::vec4(local.center, 1.0f));
  // Absolute values keep a negative axis from shrinking the box: extents (4, 1, 2) turned a
  // quarter about y give (2, 1, 4).
  for (int row = 0; row < 3; ++row) {
    out.extents[row] = std::fabs(m[0][row]) * local.extents.x + std::fabs(m[1][row]) * local.extents.y +
                       std::fabs(m[2][row]) * local.extents.z;
  }
  return out;
}

const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() { return Registry(); }

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  // Clears all marks, so the next material() call clones the new material instead of editing the
  // shared one.
  instanced_.assign(materials_.size(), false);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    instanced_.push_back(false);
  } else {
    materials_[0] = std::move(material);
    instanced_[0] = false;
  }
}

Material* MeshRenderer::material() {
  if (materials_.empty() || !materials_[0]) return nullptr;
  if (!instanced_[0]) {
    materials_[0] = materials_[0]->Clone();
    instanced_[0] = true;
  }
  // The slot owns the material, so this pointer should not be kept past a reassignment of that
  // slot.
  return materials_[0].get();
}

std::vector<Material*> MeshRenderer::materials() {
  std::vector<Material*> out;
  out.reserve(materials_.size());
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    if (materials_[i] && !instanced_[i]) {
      materials_[i] = materials_[i]->Clone();
      instanced_[i] = true;
    }
    // Empty slots go in as null, so positions in the result match the slots.
    out.push_back(materials_[i].get());
  }
  return out;
}

MeshFilter* MeshRenderer::filter() const {
  MeshFilter* f = filter_.get();
  // The search is repeated when the cached filter is gone or sits on another object; when nothing
  // is found, the next call searches again.
  if (f == nullptr || f->gameObject() != gameObject()) {
    f = gameObject()->GetComponent<MeshFilter>();
    filter_ = f;
  }
  return f;
}

Mesh* MeshRenderer::mesh() const {
  MeshFilter* f = filter();
  return f != nullptr ? f->mesh.get() : nullptr;
}

std::shared_ptr<Mesh> MeshRenderer::sharedMesh() const {
  MeshFilter* f = filter();
  return f != nullptr ? f->mesh : nullptr;
}

Bounds MeshRenderer::worldBounds() const {
  const Mesh* m = mesh();
  const glm::mat4& world = transform()->localToWorldMatrix();
  // Column 3 of the matrix is the translation, so this is a box of zero size at the object's
  // position.
  if (m == nullptr) return Bounds{glm::vec3(world[3]), glm::vec3(0.0f)};
  return TransformBounds(m->bounds(), world);
}

void MeshRenderer::OnEnable() {
  if (!registered_) {
    Registry().push_back(this);
    registered_ = true;
  }
}

void MeshRenderer::Unregister() {
  if (!registered_) return;
  auto& renderers = Registry();
  renderers.erase(std::remove(renderers.begin(), renderers.end(), this), renderers.end());
  registered_ = false;
}

void MeshRenderer::OnDisable() { Unregister(); }
void MeshRenderer::OnDestroy() { Unregister(); }
MeshRenderer::~MeshRenderer() { Unregister(); }

void MeshRenderer::Fields(FieldVisitor& v) {
  // One list serves both directions: filled from the current materials for saving, and resolved
  // back into materials when reading.
  std::vector<std::string> names;
  names.reserve(materials_.size());
  for (const auto& m : materials_) names.push_back(AssetReference(m));
  v.Field("materials", names);
  if (v.IsReading()) {
    std::vector<std::shared_ptr<Material>> loaded;
    loaded.reserve(names.size());
    for (const std::string& n : names) {
      auto m = ResolveMaterial(n);
      if (!m && !n.empty()) Log::Warning("MeshRenderer on " + name() + ": material " + n + " not found");
      // A material that is not found still takes its slot as null; otherwise later ones would move
      // to the wrong submesh.
      loaded.push_back(std::move(m));
    }
    SetSharedMaterials(std::move(loaded));
  }
  v.Field("castShadows", castShadows);
  v.Field("receiveShadows", receiveShadows);
  v.Field("static", isStatic_);
}

}  // namespace dm
