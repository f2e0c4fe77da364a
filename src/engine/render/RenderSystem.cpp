/*
 * Runs the forward renderer when the Runtime asks for a Render, and reads the window's picture
 * back as an image or a PNG. Get finds the system in the Runtime or adds it there on first use.
 * Without a GL context drawing is skipped and a read gives an empty image, which SaveScreenshot
 * reports as a failure.
 */
#include "engine/render/RenderSystem.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/GraphicsDevice.h"

namespace dm {

RenderSystem::RenderSystem() : renderer_(std::make_unique<ForwardRenderer>()) {}
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Get() {
  Runtime& runtime = Runtime::Get();
  if (auto* existing = runtime.GetSystem<RenderSystem>()) return existing;
  return runtime.AddSystem<RenderSystem>();
}

void RenderSystem::Render() {
  if (!GraphicsDevice::IsAvailable()) return;
  renderer_->RenderFrame();
}

ImageData RenderSystem::ReadScreenPixels() const {
  ImageData image;
  if (!GraphicsDevice::IsAvailable()) return image;
  image.width = GraphicsDevice::drawableWidth();
  image.height = GraphicsDevice::drawableHeight();
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  // Framebuffer 0 is the window's own; the read binding found here is put back after the read.
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(GraphicsDevice::drawableX(), GraphicsDevice::drawableY(), image.width, image.height, GL_RGBA,
               GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  GraphicsDevice::CheckErrors("reading the screen");
  // glReadPixels delivers the bottom row first, while ImageData starts with the top row.
  FlipRows(image.rgba, image.width, image.height);
  return image;
}

bool RenderSystem::SaveScreenshot(const std::string& pngPath) const {
  const ImageData image = ReadScreenPixels();
  if (image.empty()) {
    Log::Warning("Screenshot " + pngPath + " not taken: nothing is drawn without a GL context");
    return false;
  }
  return WritePng(pngPath, image);
}

}  // namespace dm
