/*
 * Holds an RGBA picture on the CPU, in its PNG file, or both, and brings it to GL when GetGlId is
 * first called. Setters only change fields and raise dirty flags, so they work without a context;
 * the next GetGlId uploads pixels or sampling as the flags require. A picture loaded from a file
 * drops its CPU copy after upload and is read from disk again on demand, while one set from code
 * stays in memory. CPU rows run from the top, GL rows from the bottom.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageFile.h"

namespace dm {
namespace {

// Four bytes per pixel, tightly packed: 2 x 2 needs exactly 16 bytes. The sides are checked first,
// so a negative one is not converted to an unsigned size.
bool ValidPixels(int width, int height, const std::vector<std::uint8_t>& rgba) {
  return width > 0 && height > 0 && width <= 16384 && height <= 16384 &&
         rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Shared by all textures and read when a texture's sampling is applied, so a change does not by
// itself touch textures already set up.
float gAnisotropy = 1.0f;

}  // namespace

void Texture::SetAnisotropy(float samples) { gAnisotropy = std::clamp(samples, 1.0f, 16.0f); }
float Texture::anisotropy() { return gAnisotropy; }

std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& file, const std::string& resourcePath) {
  int width = 0;
  int height = 0;
  // Only the size is read now; the pixels wait until pixels() or an upload needs them. Null when
  // the size cannot be read.
  if (!ReadPngSize(file, width, height)) return nullptr;
  auto texture = std::make_shared<Texture>();
  texture->SetName(resourcePath);
  texture->resourcePath_ = resourcePath;
  texture->width_ = width;
  texture->height_ = height;
  texture->sourceFile_ = file;
  texture->pixelsInFile_ = true;
  return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  auto texture = std::make_shared<Texture>();
  texture->SetPixels(width, height, std::move(rgba));
  return texture;
}

std::shared_ptr<Texture> Texture::White() {
  // One shared instance for the whole process: changing its pixels or sampling would change it for
  // every user.
  static const std::shared_ptr<Texture> white = [] {
    auto t = FromPixels(1, 1, {255, 255, 255, 255});
    t->SetName("white");
    return t;
  }();
  return white;
}

Texture::~Texture() {
  if (glId_ != 0 && GraphicsDevice::IsCurrent(generation_)) glDeleteTextures(1, &glId_);
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  if (!ValidPixels(width, height, rgba)) {
    Log::Error("Texture " + name_ + ": " + std::to_string(rgba.size()) + " bytes do not make a " +
               std::to_string(width) + " x " + std::to_string(height) + " RGBA picture; using 1 x 1 white");
    width = 1;
    height = 1;
    rgba = {255, 255, 255, 255};
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  // New pixels from code are the picture now, not the file's.
  sourceFile_.clear();
  pixelsInFile_ = false;
  pixelsDirty_ = true;
}

// May read the file although it is const. Do not hold the reference across GetGlId, since an
// upload can empty the vector of a file picture.
const std::vector<std::uint8_t>& Texture::pixels() const {
  if (pixelsInFile_) ReloadPixels();
  return pixels_;
}

bool Texture::ReloadPixels() const {
  ImageData image = ReadPng(sourceFile_);
  // Cleared before the result is known, so a file that fails is not read again on every call.
  pixelsInFile_ = false;
  // The size was given out when the texture was loaded, so a file that has since changed size
  // counts as unreadable.
  if (image.empty() || image.width != width_ || image.height != height_) {
    Log::Error("Texture " + name_ + ": " + sourceFile_ + " can no longer be read as before; using 1 x 1 white");
    sourceFile_.clear();
    width_ = 1;
    height_ = 1;
    pixels_ = {255, 255, 255, 255};
    return false;
  }
  pixels_ = std::move(image.rgba);
  return true;
}

Color Texture::GetPixel(int x, int y) const {
  // Has to come before the clamps: loading the file can fail and shrink the picture to 1 x 1.
  if (pixels().empty()) return Colors::Clear;
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // y counts from the bottom and the rows are stored from the top. In a 4 x 4 picture, (1, 0) is
  // in row 3, at byte (3 * 4 + 1) * 4 = 52.
  const std::size_t row = static_cast<std::size_t>(height_ - 1 - y);
  const std::uint8_t* p = &pixels_[(row * width_ + x) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetLayers(int layers) {
  // Layers are stacked vertically and equally tall: 1024 rows make 4 layers of 256, but 3 layers
  // are refused.
  if (layers < 1 || height_ % layers != 0) {
    Log::Error("Texture " + name_ + ": " + std::to_string(height_) + " rows do not split into " + std::to_string(layers) +
               " layers; kept as one picture");
    return;
  }
  if (layers == layers_) return;
  layers_ = layers;
  pixelsDirty_ = true;
}

unsigned Texture::glTarget() const { return layers_ > 1 ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D; }

void Texture::SetFilterMode(FilterMode mode) {
  if (mode == filterMode_) return;
  // Mipmaps are made at upload.
  const bool hadMipmaps = hasMipmaps();
  filterMode_ = mode;
  // The mipmap need is compared before and after the change; only a difference requires a new
  // upload, otherwise new sampling parameters are enough.
  if (hadMipmaps != hasMipmaps()) pixelsDirty_ = true;
  samplingDirty_ = true;
}

void Texture::SetWrapMode(TextureWrapMode mode) {
  if (mode == wrapMode_) return;
  wrapMode_ = mode;
  samplingDirty_ = true;
}

// Acts on the texture bound to glTarget(), so the caller binds it first. The mipmap filters are
// chosen only when mip levels exist, because a texture lacking them would be incomplete and sample
// as black.
void Texture::ApplySampling(bool hasMipmaps) const {
  GLint minFilter = GL_LINEAR;
  GLint magFilter = GL_LINEAR;
  if (filterMode_ == FilterMode::Point) {
    minFilter = GL_NEAREST;
    magFilter = GL_NEAREST;
  } else if (filterMode_ == FilterMode::Trilinear && hasMipmaps) {
    minFilter = GL_LINEAR_MIPMAP_LINEAR;
  } else if (filterMode_ == FilterMode::Mipmapped && hasMipmaps) {
    minFilter = GL_NEAREST_MIPMAP_NEAREST;
  }
  const GLint wrap = wrapMode_ == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  const GLenum target = glTarget();
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
  // Ground seen at a low angle stays sharp into the distance instead of blurring to grey.
  if (hasMipmaps && gAnisotropy > 1.0f &&
      epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
    GLfloat most = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    // The driver's limit wins: 16 requested with a limit of 8 gives 8.
    glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(gAnisotropy, most));
  }
}

void Texture::Upload() {
  // Covers both the first upload and a remade context, where the old name means nothing and the
  // pixels have to be sent again.
  if (glId_ == 0 || !GraphicsDevice::IsCurrent(generation_)) {
    glGenTextures(1, &glId_);
    generation_ = GraphicsDevice::generation();
    pixelsDirty_ = true;
  }
  const GLenum target = glTarget();
  glBindTexture(target, glId_);
  if (pixelsDirty_) {
    if (pixelsInFile_ && !ReloadPixels()) layers_ = 1;  // the white stand-in is one layer
    // GL counts rows from the bottom: hand it each layer bottom row first, layers in order.
    // A file picture is flipped in place, since its CPU copy goes right after.
    const bool release = !sourceFile_.empty();
    std::vector<std::uint8_t> copy;
    // Pixels from code have no file to come back from, so a copy is flipped and pixels_ keeps its
    // top-first order for GetPixel.
    if (!release) copy = pixels_;
    std::vector<std::uint8_t>& flipped = release ? pixels_ : copy;
    const int layerHeight = height_ / layers_;
    const std::size_t layerBytes = static_cast<std::size_t>(width_) * layerHeight * 4;
    // Flipping the whole picture at once would also reverse the layers. With 256 x 1024 in 4
    // layers, layerBytes is 256 * 256 * 4 = 262144, and layer 1 starts at that byte.
    for (int layer = 0; layer < layers_; ++layer) {
      std::vector<std::uint8_t> rows(flipped.begin() + static_cast<std::ptrdiff_t>(layer * layerBytes),
                                     flipped.begin() + static_cast<std::ptrdiff_t>((layer + 1) * layerBytes));
      FlipRows(rows, width_, layerHeight);
      std::copy(rows.begin(), rows.end(), flipped.begin() + static_cast<std::ptrdiff_t>(layer * layerBytes));
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (layers_ > 1) {
      glTexImage3D(target, 0, GL_RGBA8, width_, layerHeight, layers_, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    } else {
      glTexImage2D(target, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    }
    if (hasMipmaps()) glGenerateMipmap(target);
    if (release) {
      // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
      std::vector<std::uint8_t>().swap(pixels_);
      pixelsInFile_ = true;
    }
    pixelsDirty_ = false;
    // A new texture name starts with GL's default sampling, so ours is applied after the upload.
    samplingDirty_ = true;
  }
  if (samplingDirty_) {
    ApplySampling(hasMipmaps());
    samplingDirty_ = false;
  }
}

unsigned Texture::GetGlId() {
  // An empty pixels_ is normal for a file picture; only a texture with neither pixels nor a file
  // gives 0.
  if (!GraphicsDevice::IsAvailable() || (pixels_.empty() && !pixelsInFile_)) return 0;
  if (glId_ == 0 || pixelsDirty_ || samplingDirty_ || !GraphicsDevice::IsCurrent(generation_)) {
    // An upload can happen in the middle of drawing, so the active unit's binding is saved and put
    // back afterwards.
    GLint previous = 0;
    glGetIntegerv(layers_ > 1 ? GL_TEXTURE_BINDING_2D_ARRAY : GL_TEXTURE_BINDING_2D, &previous);
    Upload();
    glBindTexture(glTarget(), static_cast<GLuint>(previous));
  }
  return glId_;
}

}  // namespace dm
