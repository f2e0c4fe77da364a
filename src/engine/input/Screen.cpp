/*
 * Holds one process-wide record of window size, density and full-screen mode. The setters store
 * what is reported. A full-screen request is kept apart from the actual mode, so fullScreen()
 * changes only through SetFullScreenState or Reset.
 */
#include "engine/input/Screen.h"

#include <string>

#include "engine/core/Log.h"

namespace dm {
namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr float kDefaultDpi = 96.0f;

struct ScreenState {
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  float dpi = kDefaultDpi;
  bool fullScreen = false;
  bool hasRequest = false;
  bool requestedFullScreen = false;
};

// Built on the first call, so code that runs during static initialisation can use it too.
ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
bool Screen::fullScreen() { return State().fullScreen; }

void Screen::SetSize(int width, int height) {
  // One bad dimension rejects both: 800 x 0 keeps the previous width as well.
  if (width <= 0 || height <= 0) {
    Log::Warning("Screen: ignoring size " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  State().width = width;
  State().height = height;
}

void Screen::SetDpi(float dpi) {
  if (dpi > 0.0f) State().dpi = dpi;
}

void Screen::SetFullScreenState(bool fullScreen) { State().fullScreen = fullScreen; }

void Screen::RequestFullScreen(bool fullScreen) {
  // A second request made before the first is taken replaces it.
  State().hasRequest = true;
  State().requestedFullScreen = fullScreen;
}

bool Screen::TakeFullScreenRequest(bool& fullScreen) {
  ScreenState& s = State();
  if (!s.hasRequest) return false;
  s.hasRequest = false;
  fullScreen = s.requestedFullScreen;
  return true;
}

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace dm
