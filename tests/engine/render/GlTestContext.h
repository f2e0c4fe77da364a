#pragma once
// A hidden SDL window with a GL context for render tests, standing in for the platform
// back end: it tells GraphicsDevice about the context and takes it away again. Under Xvfb
// SDL uses X11; with no display it falls back to its offscreen EGL driver. When neither
// works, Create returns null and the test skips.
#include <memory>
#include <string>

struct SDL_Window;

namespace dm::test {

class GlTestContext {
 public:
  enum class Api { DesktopCore33, Gles30 };

  static std::unique_ptr<GlTestContext> Create(int width, int height, Api api = Api::DesktopCore33);
  // Why the last Create failed.
  static const std::string& FailureReason();

  ~GlTestContext();
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

 private:
  GlTestContext() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace dm::test

// In a test body or SetUp: skips the test when no GL context can be made.
#define DM_SKIP_WITHOUT_GL(contextPointer)                                                  \
  if (!(contextPointer)) {                                                                  \
    GTEST_SKIP() << "no GL context: " << ::dm::test::GlTestContext::FailureReason();       \
  }
