#pragma once
// A colour + depth framebuffer that cameras draw into (the bus mirrors) and UI images
// show. As a resource, "Textures/BackMirror" names a small JSON file
// Textures/BackMirror.rendertexture such as {"width": 512, "height": 256}, so the camera
// and the image that loads the same path share one target.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"

namespace dm {

class RenderTexture : public Texture {
 public:
  static std::vector<std::string> FileExtensions() { return {"rendertexture"}; }
  static std::shared_ptr<RenderTexture> LoadFromFile(const std::string& file, const std::string& resourcePath);
  // Sizes outside 1..8192 are logged and clamped.
  static std::shared_ptr<RenderTexture> Create(int width, int height);

  RenderTexture(int width, int height);
  ~RenderTexture() override;

  // The colour texture (made with its framebuffer when needed); 0 without GL.
  unsigned GetGlId() override;
  // The framebuffer; 0 without GL or when the driver refuses it (logged once).
  unsigned GetFramebufferId();

  // The colour buffer as a top-row-first image; empty without GL.
  ImageData ReadPixels();

 private:
  bool EnsureTargets();
  void Release();

  unsigned framebuffer_ = 0;
  unsigned depthBuffer_ = 0;
  bool failed_ = false;
};

}  // namespace dm
