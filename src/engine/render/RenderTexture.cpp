/*
 * Keeps a colour texture, a depth renderbuffer and the framebuffer that joins them, sized from a
 * small JSON file or by the caller. No GL object is made until an id or the pixels are asked for:
 * those calls go through EnsureTargets, which builds the set, reuses it, or builds it anew after
 * the context was remade. The generation number taken at build time tells whether the stored names
 * still belong to the current context.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/render/GraphicsDevice.h"

namespace dm {
namespace {

constexpr int kMaxSide = 8192;

// Brings a side into 1..8192 with a warning: 0 becomes 1 and 10000 becomes 8192.
int ClampSide(int side, const char* what) {
  if (side >= 1 && side <= kMaxSide) return side;
  const int clamped = std::clamp(side, 1, kMaxSide);
  Log::Warning(std::string("RenderTexture: ") + what + " " + std::to_string(side) + " is out of range, using " +
               std::to_string(clamped));
  return clamped;
}

}  // namespace

// Does not return null for a bad file. One that cannot be opened yields empty text, which fails to
// parse and gives 256 x 256. Width and height fall back separately, so {"width": 512} makes 512 x
// 256, and a value that is not an integer is ignored.
std::shared_ptr<RenderTexture> RenderTexture::LoadFromFile(const std::string& file, const std::string& resourcePath) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Json json;
  std::string error;
  int width = 256;
  int height = 256;
  if (!ParseJson(text, json, &error) || !json.is_object()) {
    Log::Error("RenderTexture " + resourcePath + ": not a JSON object (" + error + "), using 256 x 256");
  } else {
    if (json.contains("width") && json["width"].is_number_integer()) width = json["width"].get<int>();
    if (json.contains("height") && json["height"].is_number_integer()) height = json["height"].get<int>();
  }
  auto texture = Create(width, height);
  texture->SetName(resourcePath);
  texture->resourcePath_ = resourcePath;
  return texture;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
  return std::make_shared<RenderTexture>(width, height);
}

RenderTexture::RenderTexture(int width, int height) {
  SetSize(ClampSide(width, "width"), ClampSide(height, "height"));
}

RenderTexture::~RenderTexture() { Release(); }

// Sets glId_ to 0 as well, so the base destructor that runs after this class's finds no texture
// left to delete.
void RenderTexture::Release() {
  // After a context change the same numbers may name other objects, so they are only forgotten,
  // not deleted.
  if (GraphicsDevice::IsCurrent(generation_)) {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (depthBuffer_ != 0) glDeleteRenderbuffers(1, &depthBuffer_);
    if (glId_ != 0) glDeleteTextures(1, &glId_);
  }
  framebuffer_ = 0;
  depthBuffer_ = 0;
  glId_ = 0;
  failed_ = false;
}

bool RenderTexture::EnsureTargets() {
  if (!GraphicsDevice::IsAvailable()) return false;
  if (framebuffer_ != 0 && GraphicsDevice::IsCurrent(generation_)) {
    if (samplingDirty_) {
      glBindTexture(GL_TEXTURE_2D, glId_);
      // The target has no mipmaps, so the mipmapped filter modes fall back to linear here.
      ApplySampling(false);
      glBindTexture(GL_TEXTURE_2D, 0);
      samplingDirty_ = false;
    }
    return true;
  }
  if (!GraphicsDevice::IsCurrent(generation_)) {
    // Names from an earlier context are gone with it.
    framebuffer_ = 0;
    depthBuffer_ = 0;
    glId_ = 0;
    failed_ = false;
  }
  // A refused framebuffer is not tried again, or logged again, until the context is remade.
  if (failed_) return false;
  // Must be set before anything can fail: Release deletes the new objects only if their generation
  // is current.
  generation_ = GraphicsDevice::generation();

  GLint previousFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);

  glGenTextures(1, &glId_);
  glBindTexture(GL_TEXTURE_2D, glId_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width(), height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplySampling(false);
  samplingDirty_ = false;
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width(), height());
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glId_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) {
    // Start from a defined picture: transparent black.
    glViewport(0, 0, width(), height());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Only the framebuffer binding is put back. Viewport, clear colour and the 2D texture and
  // renderbuffer bindings stay as left here.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("RenderTexture " + name() + ": framebuffer incomplete (status " + std::to_string(status) + ")");
    Release();
    // Set after Release, which clears the flag.
    failed_ = true;
    return false;
  }
  return true;
}

unsigned RenderTexture::GetGlId() { return EnsureTargets() ? glId_ : 0; }

unsigned RenderTexture::GetFramebufferId() { return EnsureTargets() ? framebuffer_ : 0; }

ImageData RenderTexture::ReadPixels() {
  ImageData image;
  if (!EnsureTargets()) return image;
  GLint previousFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  image.width = width();
  image.height = height();
  image.rgba.resize(static_cast<std::size_t>(width()) * height() * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
  FlipRows(image.rgba, image.width, image.height);
  return image;
}

}  // namespace dm
