#pragma once
// An RGBA8 picture uploaded to GL the first time it is drawn (and again after its pixels
// change or the context is remade). A picture made by code keeps its CPU copy. One loaded
// from a file is decoded only when it is first drawn (or its pixels are asked for) and lets
// the decoded copy go once it is on the GPU, reading the file again if it must upload anew:
// pictures of views that are never shown cost nothing, and none is held twice.
//
// Orientation: CPU pixels are stored top row first, as in the PNG file; on the GPU the
// bottom row is at v = 0, so a quad with uv (0,0) at its lower-left corner shows the
// picture upright. RenderTexture follows the same rule (its v = 0 is the image bottom).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace dm {

// Mipmapped: the nearest texel of the nearest mip level when shrunk (one lookup where
// trilinear takes eight; a software GL pays for each), bilinear when enlarged. Meant for
// fine grains, where neither the texel nor the step between levels shows.
enum class FilterMode { Point, Bilinear, Trilinear, Mipmapped };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
 public:
  // Resource loading: "Sprites/flag/kr" -> Sprites/flag/kr.png.
  static std::vector<std::string> FileExtensions() { return {"png"}; }
  static std::shared_ptr<Texture> LoadFromFile(const std::string& file, const std::string& resourcePath);
  // `rgba` must hold w * h * 4 bytes, top row first; otherwise a log line and a 1 x 1 white texture.
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // A 1 x 1 white texture, shared (what untextured materials sample).
  static std::shared_ptr<Texture> White();

  Texture() = default;
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The path it was loaded from; empty for textures made by code.
  const std::string& resourcePath() const { return resourcePath_; }

  // The CPU copy, decoded from the file when it is not held (empty for a RenderTexture).
  const std::vector<std::uint8_t>& pixels() const;
  // Whether decoded pixels are held in memory now.
  bool hasCpuCopy() const { return !pixels_.empty(); }
  // Replaces the picture; the GPU copy is refreshed on next use. Same checks as FromPixels.
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // The texel at column x (from the left) and row y (from the BOTTOM, as uv v); clamped.
  Color GetPixel(int x, int y) const;

  FilterMode filterMode() const { return filterMode_; }
  bool hasMipmaps() const { return filterMode_ == FilterMode::Trilinear || filterMode_ == FilterMode::Mipmapped; }
  void SetFilterMode(FilterMode mode);
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode mode);

  // A picture of `layers` equal squares stacked top to bottom becomes an array texture of
  // that many layers (1: a plain 2D texture); the height must divide by it.
  void SetLayers(int layers);
  int layers() const { return layers_; }
  // GL_TEXTURE_2D, or GL_TEXTURE_2D_ARRAY for a layered texture.
  unsigned glTarget() const;

  // Anisotropic filtering of mip-mapped textures, in samples (1: off), where the GL offers it
  // (GL_EXT_texture_filter_anisotropic). Set before textures are first drawn.
  static void SetAnisotropy(float samples);
  static float anisotropy();

  // The GL texture name, uploading first when needed; 0 without a GL context.
  virtual unsigned GetGlId();

 protected:
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // Applies filter and wrap to the texture bound to glTarget().
  void ApplySampling(bool hasMipmaps) const;
  // The GL name and the context it belongs to, for subclasses that make their own.
  unsigned glId_ = 0;
  std::uint64_t generation_ = 0;
  bool samplingDirty_ = true;
  std::string resourcePath_;

 private:
  void Upload();
  // Decodes the file when its pixels are not held; false (and white) when that fails.
  bool ReloadPixels() const;

  std::string name_;
  // Mutable: a file picture decodes on demand behind const accessors.
  mutable int width_ = 0;
  mutable int height_ = 0;
  mutable std::vector<std::uint8_t> pixels_;
  mutable std::string sourceFile_;  // the file a loaded picture came from
  mutable bool pixelsInFile_ = false;  // not decoded now: read from sourceFile_ when needed
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Clamp;
  bool pixelsDirty_ = true;
  int layers_ = 1;
};

}  // namespace dm
