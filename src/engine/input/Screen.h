#pragma once
// The size of the game's window in pixels (the drawable, which is what pointers are
// measured in). 1280 x 720 at 96 dpi until a window back end reports otherwise.
namespace dm {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static bool fullScreen();

  // Reported by the back end when the window appears or changes.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  static void SetFullScreenState(bool fullScreen);

  // The game asks for full screen or a window; the window back end applies the request
  // on its next frame (the headless back end just records it).
  static void RequestFullScreen(bool fullScreen);
  // The pending request, if any, cleared by reading it; returns false when none.
  static bool TakeFullScreenRequest(bool& fullScreen);

  // Back to the headless defaults.
  static void Reset();
};

}  // namespace dm
