#include "engine/platform/desktop/X11WindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>
// Last: Xlib defines macros (None, Bool, Status) that clash with ordinary names.
#include <X11/Xlib.h>

namespace dm {

bool X11WindowSize(SDL_Window* window, int& width, int& height) {
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return false;
  width = attributes.width;
  height = attributes.height;
  return width > 0 && height > 0;
}

}  // namespace dm
