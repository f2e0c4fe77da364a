#pragma once
// A hidden SDL window with a GL 3.3 core context for the UI drawing tests, standing in for
// the platform back end. Null when no context can be made (the test then skips).
#include <memory>
#include <string>

struct SDL_Window;

namespace dm::test {

class UiGlContext {
 public:
  static std::unique_ptr<UiGlContext> Create(int width, int height, std::string& whyNot);
  ~UiGlContext();
  UiGlContext(const UiGlContext&) = delete;
  UiGlContext& operator=(const UiGlContext&) = delete;

 private:
  UiGlContext() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace dm::test
