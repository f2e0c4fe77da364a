/*
 * Brings up a window with a current GL context and reports its drawable size to GraphicsDevice,
 * undoing this in reverse on destruction; a failed step leaves its reason in whyNot.
 */
#include "UiGlContext.h"

#include <SDL.h>

#include "engine/render/GraphicsDevice.h"

namespace dm::test {

std::unique_ptr<UiGlContext> UiGlContext::Create(int width, int height, std::string& whyNot) {
  // Video that is already running is reused, and the destructor does not shut it down.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    whyNot = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // SDL reads these when the window and context are made, so they must be set first.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  std::unique_ptr<UiGlContext> gl(new UiGlContext());
  gl->window_ = SDL_CreateWindow("ui test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (gl->window_ == nullptr) {
    whyNot = std::string("window: ") + SDL_GetError();
    return nullptr;
  }
  gl->context_ = SDL_GL_CreateContext(gl->window_);
  if (gl->context_ == nullptr) {
    whyNot = std::string("context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(gl->window_, gl->context_);
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(gl->window_, &w, &h);
  GraphicsDevice::OnContextCreated(w, h);
  return gl;
}

UiGlContext::~UiGlContext() {
  // Null after a failed Create, when GraphicsDevice was not told of a context; otherwise it hears
  // of the loss before the context goes.
  if (context_ != nullptr) {
    GraphicsDevice::OnContextLost();
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

}  // namespace dm::test
