#pragma once
// The GL context as the renderer sees it. A platform back end calls OnContextCreated once
// it has made a GL 3.3 core (or GLES 3.0) context current, SetDrawableSize when the window
// changes size and OnContextLost before the context goes away. Without a context (headless
// runs, tests without a display) IsAvailable() is false: components keep their data and
// nothing touches GL.
//
// Every GL name the renderer creates remembers the context generation it was made in; a
// name from an older context is stale and is made again instead of being used or deleted.
#include <cstdint>
#include <string>

namespace dm {

class GraphicsDevice {
 public:
  static bool IsAvailable();
  static bool IsGles();
  // Size of the default framebuffer in pixels; 1280 x 720 while no context is current.
  static int drawableWidth();
  static int drawableHeight();
  // Where that area starts in the window's default framebuffer (pixels from the bottom-left):
  // 0, 0 unless the window letterboxes the game (a portrait window).
  static int drawableX();
  static int drawableY();
  // Changes with every new context; 0 while none was ever made.
  static std::uint64_t generation();

  // Called by the platform back end (and by test helpers).
  static void OnContextCreated(int drawableWidth, int drawableHeight, bool isGles = false);
  static void SetDrawableSize(int width, int height);
  static void SetDrawableOrigin(int x, int y);
  static void OnContextLost();

  // The first line(s) of every shader: "#version 330 core" or "#version 300 es" with
  // default precisions, so the same bodies build on desktop and on phones.
  static std::string ShaderHeader();
  // Whether the current context draws on the CPU (Mesa's llvmpipe, softpipe or swrast), where
  // every sample a pixel costs its full price.
  static bool IsSoftwareRenderer();

  // Logs (once per distinct place) any pending GL error; true when there was none.
  static bool CheckErrors(const char* where);
  // True when `createdIn` is the current generation and a context is current, i.e. a GL
  // name made then may be used or deleted now.
  static bool IsCurrent(std::uint64_t createdIn);
};

}  // namespace dm
