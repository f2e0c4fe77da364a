/*
 * Creates a hidden SDL window with a GL context and reports both ends of that context's life to
 * GraphicsDevice, so render code can work without the app loop.
 */
#include "engine/render/HiddenGlWindow.h"

#include <SDL.h>

#include <cstdio>

#include "engine/render/GraphicsDevice.h"

namespace dm {

bool HiddenGlWindow::Open(int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("SDL video");
  // SDL reads these attributes while creating the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow(owner_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) return Fail("window");
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) return Fail("GL context");
  SDL_GL_MakeCurrent(window_, context_);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  GraphicsDevice::OnContextCreated(w, h, false);
  return true;
}

HiddenGlWindow::~HiddenGlWindow() {
  if (context_ != nullptr) {
    // Reported before deletion, so GL owners that outlive this window fail IsCurrent and skip
    // their deletes.
    GraphicsDevice::OnContextLost();
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool HiddenGlWindow::Fail(const char* what) const {
  // Whatever Open had already made stays in the members for the destructor to release.
  std::fprintf(stderr, "%s: no %s: %s\n", owner_.c_str(), what, SDL_GetError());
  return false;
}

}  // namespace dm
