/*
 * Opens a hidden SDL window, makes a GL context current in it and reports it to GraphicsDevice,
 * which the renderer under test reads. The destructor undoes this in reverse, announcing the loss
 * while the context still exists. A failed step in Create leaves its SDL message in one string
 * shared by the whole process and returns null.
 */
#include "GlTestContext.h"

#include <SDL.h>

#include "engine/render/GraphicsDevice.h"

namespace dm::test {
namespace {
std::string& Reason() {
  static std::string reason;
  return reason;
}
}  // namespace

const std::string& GlTestContext::FailureReason() { return Reason(); }

std::unique_ptr<GlTestContext> GlTestContext::Create(int width, int height, Api api) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Reason() = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // SDL keeps these attributes between calls, so without the reset a GLES request would carry over
  // into the next desktop context. They must be set before the window is created.
  SDL_GL_ResetAttributes();
  if (api == Api::Gles30) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  std::unique_ptr<GlTestContext> gl(new GlTestContext());
  gl->window_ = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (gl->window_ == nullptr) {
    Reason() = std::string("window: ") + SDL_GetError();
    return nullptr;
  }
  gl->context_ = SDL_GL_CreateContext(gl->window_);
  if (gl->context_ == nullptr) {
    Reason() = std::string("context: ") + SDL_GetError();
    SDL_DestroyWindow(gl->window_);
    // Returning null still runs the destructor through the unique_ptr, so the pointer is cleared
    // to keep the window from being destroyed twice.
    gl->window_ = nullptr;
    return nullptr;
  }
  SDL_GL_MakeCurrent(gl->window_, gl->context_);
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GL_GetDrawableSize(gl->window_, &drawableWidth, &drawableHeight);
  GraphicsDevice::OnContextCreated(drawableWidth, drawableHeight, api == Api::Gles30);
  return gl;
}

GlTestContext::~GlTestContext() {
  GraphicsDevice::OnContextLost();
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

}  // namespace dm::test
