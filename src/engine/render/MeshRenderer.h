#pragma once
// Draws the mesh of the MeshFilter beside it with one material per submesh (the last
// material repeats when there are fewer). Static renderers are merged into per-material
// batches by the RenderSystem; moving one, changing its materials or toggling it makes the
// batches rebuild on the next frame, so mark only scenery that stays put.
//
// Saved fields: "materials" (resource paths of ".mat" files), "castShadows",
// "receiveShadows", "static".
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Mesh.h"

namespace dm {

class Material;
class MeshFilter;

class MeshRenderer : public Component {
  DM_COMPONENT(MeshRenderer)

 public:
  // Enabled renderers on active objects, in the order they were enabled.
  static const std::vector<MeshRenderer*>& allRenderers();

  // The materials as assigned (shared with every other renderer that uses them).
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first material; null when there is none.
  std::shared_ptr<Material> sharedMaterial() const;
  // Replaces the first material (adds it when there is none).
  void SetSharedMaterial(std::shared_ptr<Material> material);
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
  // This renderer's own copy of the first material, made on first use after the shared one
  // was assigned, so changing its colour or offset touches no other object. Null when
  // the renderer has no material.
  Material* material();
  // The same for every slot.
  std::vector<Material*> materials();

  bool castShadows = true;
  bool receiveShadows = true;
  bool isStatic() const { return isStatic_; }
  void SetStatic(bool isStatic) { isStatic_ = isStatic; }

  // The mesh of the MeshFilter beside it; null when there is none.
  Mesh* mesh() const;
  std::shared_ptr<Mesh> sharedMesh() const;
  // The mesh's bounds in world space (empty at the object's position without a mesh).
  Bounds worldBounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~MeshRenderer() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  void Unregister();
  MeshFilter* filter() const;

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> instanced_;  // slot holds this renderer's own copy
  mutable Ref<MeshFilter> filter_;
  bool isStatic_ = false;
  bool registered_ = false;
};

// The world-space box around `local` moved by `localToWorld`.
Bounds TransformBounds(const Bounds& local, const glm::mat4& localToWorld);

}  // namespace dm
