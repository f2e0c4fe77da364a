/*
 * Holds what drawn widgets share: the material with its path and grey flag, the cached
 * RectTransform, and the listing among that RectTransform's graphics. Material changes go through
 * SetMaterial, which keeps material, path and flag in step.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"
#include "engine/render/AssetReference.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace dm {
namespace {

bool SaysGreyscale(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find("grayscale") != std::string::npos || text.find("greyscale") != std::string::npos;
}

}  // namespace

bool IsGreyscaleMaterial(const Material& material) {
  return SaysGreyscale(material.resourcePath()) || SaysGreyscale(material.name());
}

// Looked up on first use and again if the cached Ref has turned null.
RectTransform* Graphic::rectTransform() {
  RectTransform* rt = rect_.get();
  if (rt == nullptr) {
    rt = RectTransform::Require(gameObject());
    rect_ = rt;
  }
  return rt;
}

Canvas* Graphic::canvas() const { return Canvas::Of(gameObject()); }

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  materialPath_ = AssetReference(material_);
  greyscale_ = material_ != nullptr && IsGreyscaleMaterial(*material_);
}

void Graphic::SetMaterialPath(const std::string& path) {
  if (path.empty()) {
    SetMaterial(nullptr);
    return;
  }
  SetMaterial(ResolveMaterial(path));
  // SetMaterial has just replaced the path with the loaded material's reference, so the requested
  // one is put back, even when loading failed.
  materialPath_ = path;
  // A missing material file still names the look it wants.
  if (material_ == nullptr) greyscale_ = SaysGreyscale(path);
}

void Graphic::Awake() {
  RectTransform* rt = rectTransform();
  RectTransform::Join<Graphic>(this, rt->mutableSiblings().graphics);
  registeredIn_ = rt;
}

void Graphic::OnDestroy() {
  // Leaves the same RectTransform it joined; a null Ref means that one is already gone.
  if (RectTransform* rt = registeredIn_.get()) RectTransform::Leave<Graphic>(this, rt->mutableSiblings().graphics);
  registeredIn_.reset();
}

void Graphic::Fields(FieldVisitor& visitor) {
  visitor.Field("color", color);
  visitor.Field("raycastTarget", raycastTarget);
  // With no material loaded, the remembered path is written, so a missing file's name survives a
  // save.
  std::string path = material_ != nullptr ? AssetReference(material_) : materialPath_;
  visitor.Field("material", path);
  // An unchanged path is not loaded again.
  if (visitor.IsReading() && path != materialPath_) SetMaterialPath(path);
}

}  // namespace dm
