#pragma once
// A hidden window with a GL 3.3 core context, as the game's window back end makes one;
// for tools that render pictures (model previews, ad screenshots) without the app loop.
#include <string>

struct SDL_Window;

namespace dm {

class HiddenGlWindow {
 public:
  // `owner` names the tool in the error line printed when no window can be made.
  explicit HiddenGlWindow(std::string owner) : owner_(std::move(owner)) {}
  ~HiddenGlWindow();
  HiddenGlWindow(const HiddenGlWindow&) = delete;
  HiddenGlWindow& operator=(const HiddenGlWindow&) = delete;

  // Opens the window and makes its context current for the renderer.
  bool Open(int width, int height);

 private:
  bool Fail(const char* what) const;

  std::string owner_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace dm
