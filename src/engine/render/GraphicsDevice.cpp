/*
 * Holds the one record of the GL context that the rest of the renderer asks about: whether there
 * is one, its flavour, the drawable area and a generation counter. The back end writes it through
 * OnContextCreated, the two drawable setters and OnContextLost, and the other methods mostly read
 * it. Nothing here creates or destroys a context. The record has no lock of its own, so callers on
 * several threads would have to order their calls themselves.
 */
#include "engine/render/GraphicsDevice.h"

#include <set>

#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace dm {
namespace {

constexpr int kHeadlessWidth = 1280;
constexpr int kHeadlessHeight = 720;

struct DeviceState {
  bool available = false;
  bool gles = false;
  int width = kHeadlessWidth;
  int height = kHeadlessHeight;
  int originX = 0;
  int originY = 0;
  // Goes up by one with each new context and is not reset on loss, so a number handed out earlier
  // does not come back for a later context.
  std::uint64_t generation = 0;
  std::set<std::string> reportedErrors;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

const char* ErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
  }
}

}  // namespace

bool GraphicsDevice::IsAvailable() { return State().available; }
bool GraphicsDevice::IsGles() { return State().gles; }
int GraphicsDevice::drawableWidth() { return State().width; }
int GraphicsDevice::drawableHeight() { return State().height; }
int GraphicsDevice::drawableX() { return State().originX; }
int GraphicsDevice::drawableY() { return State().originY; }

void GraphicsDevice::SetDrawableOrigin(int x, int y) {
  DeviceState& s = State();
  // A negative origin is clamped to 0, unlike a bad size, which is refused as a whole.
  s.originX = x > 0 ? x : 0;
  s.originY = y > 0 ? y : 0;
}
std::uint64_t GraphicsDevice::generation() { return State().generation; }

void GraphicsDevice::OnContextCreated(int drawableWidth, int drawableHeight, bool isGles) {
  DeviceState& s = State();
  s.available = true;
  s.gles = isGles;
  ++s.generation;
  // A new context starts with an empty list, so an error already logged under the previous one is
  // logged again.
  s.reportedErrors.clear();
  SetDrawableSize(drawableWidth, drawableHeight);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info(std::string("GraphicsDevice: ") + (version != nullptr ? version : "no GL version (is the context current?)") +
            " on " + (renderer != nullptr ? renderer : "an unknown renderer"));
}

bool GraphicsDevice::IsSoftwareRenderer() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer == nullptr) return false;
  const std::string name = renderer;
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (name.find(software) != std::string::npos) return true;
  }
  return false;
}

void GraphicsDevice::SetDrawableSize(int width, int height) {
  DeviceState& s = State();
  // Both sides must be positive or neither is stored; the last good size, or the headless default,
  // stays in force.
  if (width <= 0 || height <= 0) {
    Log::Warning("GraphicsDevice: ignoring drawable size " + std::to_string(width) + " x " +
                 std::to_string(height));
    return;
  }
  s.width = width;
  s.height = height;
}

void GraphicsDevice::OnContextLost() {
  DeviceState& s = State();
  // Clearing the flag is enough to make IsCurrent false for every name, although the generation
  // stays as it was.
  s.available = false;
  s.width = kHeadlessWidth;
  s.height = kHeadlessHeight;
  s.originX = 0;
  s.originY = 0;
}

std::string GraphicsDevice::ShaderHeader() {
  if (State().gles) {
    // GLSL ES has no default precision for floats in fragment shaders, nor for shadow and array
    // samplers, so shader bodies without qualifiers need these lines.
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n"
           "precision highp sampler2DArray;\n";
  }
  return "#version 330 core\n";
}

bool GraphicsDevice::CheckErrors(const char* where) {
  if (!IsAvailable()) return true;
  bool clean = true;
  // glGetError hands out one recorded error per call, so the loop drains them; one left behind
  // would be blamed on a later, unrelated place.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    clean = false;
    std::string line = std::string("GL error ") + ErrorName(error) + " after " + where;
    // The key is the whole line, so the same place is logged again only for a different error.
    if (State().reportedErrors.insert(line).second) Log::Error(line);
  }
  return clean;
}

bool GraphicsDevice::IsCurrent(std::uint64_t createdIn) {
  return State().available && createdIn == State().generation;
}

}  // namespace dm
