#pragma once
// The desktop window: SDL2 with a GL 3.3 core context (or GLES 3.0 on request), mouse,
// multi-touch, keyboard and game controllers fed to Input (and controllers' rumble taken
// from it), window size fed to Screen and GraphicsDevice, typed text and input-method
// compositions fed to TextInput while a text field is edited (Ctrl+V pastes). F11 or
// Alt+Enter toggles full screen. Frames are paced by vsync, or by sleeping to the target
// frame rate where vsync is unavailable (Xvfb).
#include <array>
#include <cstdint>
#include <string>

#include "engine/input/Gamepad.h"
#include "engine/input/GamepadRumble.h"
#include "engine/input/Pointer.h"
#include "engine/platform/AppBackend.h"
#include "engine/platform/Letterbox.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace dm {

struct TextInputArea;

struct WindowConfig {
  std::string title;  // empty: the product's name
  int width = 1280;
  int height = 720;
  bool gles = false;        // ask for GLES 3.0 instead of GL 3.3 core
  bool fullScreen = false;
  bool vsync = true;
  // Samples a pixel for multisampled edges (0: none); a GL that cannot gives a plain window.
  int multisamples = 0;
  // Keep the multisamples on a GL that draws on the CPU, where they cost several times the
  // frame (off: such a GL gets a plain window).
  bool multisampleInSoftware = true;
};

class SdlWindowBackend : public AppBackend, public GamepadRumble {
 public:
  explicit SdlWindowBackend(WindowConfig config = {});
  ~SdlWindowBackend() override;

  bool Open() override;
  bool PollEvents() override;
  float FrameSeconds() override;
  void Present() override;
  void Close() override;
  bool hasWindow() const override { return window_ != nullptr; }
  double lastSwapSeconds() const override { return lastSwapSeconds_; }
  // Samples a pixel of the open window (0: not multisampled).
  int multisamples() const { return samples_; }
  bool Rumble(int pad, float low, float high, float seconds) override;

  // The message printed when no window can be opened.
  static std::string NoDisplayHelp(const std::string& reason);

 private:
  bool CreateWindowAndContext(bool gles, int multisamples);
  void HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  void HandleFinger(const SDL_Event& event);
  void HandleController(const SDL_Event& event);
  void UpdateDrawableSize();
  void SetFullScreen(bool on);
  glm::vec2 MouseToPixels(int x, int y) const;
  void StartTextInput(const TextInputArea& area);
  int PadSlotOf(std::int32_t instanceId) const;
  void CountPresentedFrame();
  void LogFrameRate() const;

  WindowConfig config_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  int samples_ = 0;  // multisamples the context really has
  bool videoStarted_ = false;
  bool controllersStarted_ = false;
  bool vsyncOn_ = false;
  double lastSwapSeconds_ = 0.0;
  bool closeRequested_ = false;
  std::uint64_t frameStart_ = 0;
  std::uint64_t nextFrameDue_ = 0;
  // The frame rate logged at exit: frames shown after the first second (start-up and the
  // first loads left out), timed with SDL ticks in milliseconds.
  std::uint64_t openedMs_ = 0;
  std::uint64_t countFromMs_ = 0;
  std::uint64_t lastShownMs_ = 0;
  int framesCounted_ = 0;
  std::string lastSizeNote_;  // the last note of a window smaller than asked
  // The window as it really is (window units), its drawable (pixels) and the game's area.
  int windowW_ = 0;
  int windowH_ = 0;
  int drawableW_ = 0;
  int drawableH_ = 0;
  DrawArea area_;
  // The SDL finger in each touch slot (the slot is the pointer id), while used.
  std::array<std::int64_t, kMaxTouches> fingers_{};
  std::array<bool, kMaxTouches> fingerUsed_{};
  std::array<_SDL_GameController*, kMaxGamepads> pads_{};
  std::array<std::int32_t, kMaxGamepads> padIds_{};
};

}  // namespace dm
