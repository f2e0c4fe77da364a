#pragma once
// The size the X server gave a window. SDL reports the size it asked for, which a full-screen
// request on a display without a window manager never gets; the window keeps its old size.
struct SDL_Window;

namespace dm {

// The window's size in window units as the X server has it; false off X11 or on failure.
bool X11WindowSize(SDL_Window* window, int& width, int& height);

}  // namespace dm
