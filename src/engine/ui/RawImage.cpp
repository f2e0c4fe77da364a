/*
 * Draws one textured quad and keeps the texture pointer paired with a path string, so that saving
 * writes the path and reading turns it back into a texture. Both setters replace the two together.
 */
#include "engine/ui/RawImage.h"

#include "engine/json/FieldVisitor.h"
#include "engine/render/AssetReference.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"

namespace dm {

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  texturePath_.clear();
  if (auto target = std::dynamic_pointer_cast<RenderTexture>(texture_)) {
    texturePath_ = AssetReference(target);
  } else if (texture_ != nullptr) {
    texturePath_ = texture_->name();
  }
}

void RawImage::SetTexturePath(const std::string& path) {
  texturePath_ = path;
  if (path.empty()) {
    texture_ = nullptr;
    return;
  }
  // A render target shared with the camera that draws into it, else a plain picture.
  if (path[0] == '#' || Resources::Exists<RenderTexture>(path)) {
    texture_ = ResolveRenderTexture(path);
  } else {
    texture_ = Resources::Load<Texture>(path);
  }
}

void RawImage::PopulateMesh(UIMesh& mesh, float) { mesh.AddQuad(rectTransform()->rect(), uvRect, DrawColor()); }

void RawImage::SetNativeSize() {
  if (texture_ == nullptr) return;
  RectTransform* rt = rectTransform();
  // With both anchors on one point, sizeDelta is the whole size whatever the parent measures. A
  // 512 x 256 texture with a uvRect width of 0.5 and height of 1 becomes 256 x 256.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(glm::vec2(texture_->width() * uvRect.width, texture_->height() * uvRect.height));
}

void RawImage::Fields(FieldVisitor& visitor) {
  Graphic::Fields(visitor);
  std::string path = texturePath_;
  visitor.Field("texture", path);
  // An unchanged path skips the load, so a texture already held under that path stays.
  if (visitor.IsReading() && path != texturePath_) SetTexturePath(path);
  glm::vec4 uv(uvRect.x, uvRect.y, uvRect.width, uvRect.height);
  visitor.Field("uvRect", uv);
  uvRect = Rect{uv.x, uv.y, uv.z, uv.w};
}

}  // namespace dm
