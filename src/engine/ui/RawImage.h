#pragma once
// A texture shown directly, with a choice of its rectangle (uvRect): the mirror cameras'
// render textures, or a picture that is not a sprite.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace dm {

class RawImage : public Graphic {
  DM_COMPONENT(RawImage)

 public:
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture);
  // A render texture (".rendertexture") or a picture (".png") by resource path.
  void SetTexturePath(const std::string& path);

  std::shared_ptr<Texture> mainTexture() override { return texture_; }
  void PopulateMesh(UIMesh& mesh, float pixelsPerUnit) override;
  void SetNativeSize() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  std::shared_ptr<Texture> texture_;
  std::string texturePath_;
};

}  // namespace dm
