/*
 * Runs the desktop window through SDL: it creates the window and GL context, feeds input to the
 * engine, and shows and paces frames. Open must succeed first; then each frame takes its events
 * from PollEvents, its time step from FrameSeconds and ends in Present. Three sizes meet here: the
 * window's units, the drawable's pixels and the landscape area the game draws in.
 * UpdateDrawableSize keeps them in step, and the pointer, touch and text-input code converts
 * between them. Close undoes whatever Open managed to start, so it also serves a half-finished
 * Open.
 */
#include "engine/platform/desktop/SdlWindowBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <sys/resource.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/desktop/SdlInputMap.h"
#include "engine/platform/desktop/X11WindowSize.h"
#include "engine/render/GraphicsDevice.h"

namespace dm {
namespace {

// A variable that is set but empty counts as not set.
bool HasDisplayVariable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

// Open may try several kinds of context, so the attributes are reset first and nothing carries
// over from a failed try. They must be set before the window is created, because SDL picks the
// window's pixel format from them.
void SetGlAttributes(bool gles, int multisamples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  // Asks for either GLES 3.0 or desktop GL 3.3 core.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisamples > 0 ? multisamples : 0);
}

double Seconds(std::uint64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

SdlWindowBackend::SdlWindowBackend(WindowConfig config) : config_(std::move(config)) {}

SdlWindowBackend::~SdlWindowBackend() { Close(); }

std::string SdlWindowBackend::NoDisplayHelp(const std::string& reason) {
  const std::string& program = Application::product().fileName;
  std::string text = program + ": cannot open the game window: " + reason + "\n";
  if (!HasDisplayVariable()) text += "No display was found (DISPLAY and WAYLAND_DISPLAY are not set).\n";
  text += "To run without a window:        ./" + program + " --headless\n" +
          "To run under a virtual display: xvfb-run -a ./" + program + "\n" +
          "To draw with no display at all: SDL_VIDEODRIVER=offscreen ./" + program + "\n";
  return text;
}

// Strengths must lie in 0 to 1 and seconds must not be negative, since they are converted to
// integers unchecked: 0.5 becomes 32767 and 0.25 s becomes 250 ms. An empty slot or a pad without
// rumble returns false.
bool SdlWindowBackend::Rumble(int pad, float low, float high, float seconds) {
  if (pad < 0 || pad >= kMaxGamepads) return false;
  SDL_GameController* controller = pads_[static_cast<size_t>(pad)];
  if (controller == nullptr || SDL_GameControllerHasRumble(controller) != SDL_TRUE) return false;
  const auto strength = [](float v) { return static_cast<Uint16>(v * 65535.0f); };
  const auto ms = static_cast<Uint32>(seconds * 1000.0f);
  return SDL_GameControllerRumble(controller, strength(low), strength(high), ms) == 0;
}

bool SdlWindowBackend::Open() {
  // Touches stay touches and mouse stays mouse: no synthesised events either way.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fputs(NoDisplayHelp(SDL_GetError()).c_str(), stderr);
    return false;
  }
  // Set as soon as video is up, so that Close shuts it down again on the failures below.
  videoStarted_ = true;
  // With no display SDL quietly falls back to a driver nobody can see. Asked for by name
  // (SDL_VIDEODRIVER=offscreen, as CI does to draw without a display) that is fine; by
  // accident it would leave the player with a game running where nobody can see it.
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const bool invisible = driver == "offscreen" || driver == "dummy";
  if (invisible && (chosen == nullptr || chosen[0] == '\0') && !HasDisplayVariable()) {
    std::fputs(NoDisplayHelp("there is no display to show it on").c_str(), stderr);
    Close();
    return false;
  }
  // Tries the configured kind of GL first and the other kind second, both with multisampling. Only
  // when both fail are the same two tried without it.
  bool opened = CreateWindowAndContext(config_.gles, config_.multisamples) ||
                CreateWindowAndContext(!config_.gles, config_.multisamples);
  if (!opened && config_.multisamples > 0) {
    Log::Warning("Window: no multisampled " + std::to_string(config_.multisamples) +
                 "x context; edges are drawn without anti-aliasing");
    opened = CreateWindowAndContext(config_.gles, 0) || CreateWindowAndContext(!config_.gles, 0);
  }
  // Whether the GL draws on the CPU can only be asked once a context is current, so the
  // multisampled window is built first and then replaced. gles_ holds the kind that worked, so it
  // is reused.
  if (opened && samples_ > 0 && !config_.multisampleInSoftware && GraphicsDevice::IsSoftwareRenderer()) {
    Log::Info("Window: the GL draws on the CPU; edges are drawn without multisampling");
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    opened = CreateWindowAndContext(gles_, 0);
  }
  if (!opened) {
    std::fputs(NoDisplayHelp(std::string("no OpenGL context: ") + SDL_GetError()).c_str(), stderr);
    Close();
    return false;
  }
  Log::Info(std::string("Window: ") + SDL_GetCurrentVideoDriver() + " video, " +
            (gles_ ? "GLES 3.0" : "GL 3.3 core") + " requested" +
            (samples_ > 0 ? ", " + std::to_string(samples_) + "x multisampled" : std::string()));

  // vsyncOn_ is true only if the driver accepted the swap interval. Otherwise Present does the
  // pacing itself, provided the frame rate is capped.
  vsyncOn_ = config_.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (config_.vsync && !vsyncOn_) {
    Log::Info(std::string("Window: no vsync (") + SDL_GetError() + "); " +
              (Application::frameRateCapped()
                   ? "pacing frames to " + std::to_string(Application::targetFrameRate()) + " fps"
                   : std::string("frame rate not capped")));
  }
  // Switched off explicitly, so that a driver's default interval does not stay in force.
  if (!config_.vsync) SDL_GL_SetSwapInterval(0);

  // Has to run first: it fills Screen's size and area_, which the next two calls pass to the
  // graphics device.
  UpdateDrawableSize();
  GraphicsDevice::OnContextCreated(Screen::width(), Screen::height(), gles_);
  GraphicsDevice::SetDrawableOrigin(area_.x, area_.y);
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0) Screen::SetDpi(dpi);
  if (config_.fullScreen) SetFullScreen(true);

  // Controllers are optional: a failure here is logged and the window still opens.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    controllersStarted_ = true;  // controllers present now arrive as "added" events
    Input::SetGamepadRumble(this);
  } else {
    Log::Warning(std::string("Window: game controllers unavailable: ") + SDL_GetError());
  }
  // SDL switches text input on with the video; the game wants it only while a text
  // field is being edited (on a phone it is what puts the keyboard up).
  SDL_StopTextInput();
  // The first hook captures this object, so Close must clear both before the object goes away.
  TextInput::SetPlatform({[this](const TextInputArea& area) { StartTextInput(area); }, [] { SDL_StopTextInput(); }});
  // Both clocks start at the end of Open, so the time spent on creating the window is not counted
  // in the first frame.
  frameStart_ = SDL_GetPerformanceCounter();
  nextFrameDue_ = frameStart_;
  openedMs_ = SDL_GetTicks64();
  countFromMs_ = 0;
  lastShownMs_ = 0;
  framesCounted_ = 0;
  return true;
}

// A failed try leaves window_ and context_ null, so the next one starts clean. gles_ and samples_
// change only on success and describe the context in use.
bool SdlWindowBackend::CreateWindowAndContext(bool gles, int multisamples) {
  SetGlAttributes(gles, multisamples);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  const std::string title = config_.title.empty() ? Application::product().name : config_.title;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                             config_.height, flags);
  if (window_ == nullptr) return false;
  context_ = SDL_GL_CreateContext(window_);
  // A context that cannot be made current is as useless as none, so both cases are undone in the
  // same way.
  if (context_ == nullptr || SDL_GL_MakeCurrent(window_, context_) != 0) {
    Log::Warning(std::string("Window: no ") + (gles ? "GLES 3.0" : "GL 3.3 core") + " context: " + SDL_GetError());
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  gles_ = gles;
  samples_ = 0;
  // Reads back the sample count the driver granted, which can differ from the one asked for.
  if (multisamples > 0 && SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_) != 0) samples_ = 0;
  return true;
}

// Leaves the first second out of the figures, as start-up would distort them. The first frame
// after it only sets the starting time, so intervals are counted: frames at 1000, 1020 and 1040 ms
// after opening give 2 in 40 ms, or 50 fps.
void SdlWindowBackend::CountPresentedFrame() {
  const std::uint64_t now = SDL_GetTicks64();
  if (now - openedMs_ < 1000) return;
  if (countFromMs_ == 0) {
    countFromMs_ = now;  // the first frame after the first second starts the count
  } else {
    ++framesCounted_;
  }
  lastShownMs_ = now;
}

void SdlWindowBackend::LogFrameRate() const {
  // At least one full interval is needed, which also keeps the division below from dividing by
  // zero.
  if (framesCounted_ <= 0 || lastShownMs_ <= countFromMs_) return;
  const double seconds = static_cast<double>(lastShownMs_ - countFromMs_) / 1000.0;
  // The peak resident memory so far (driver and window included) is the figure players feel.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  char line[128] = {};
  // Linux gives ru_maxrss in KiB, hence the division by 1024 for MiB.
  std::snprintf(line, sizeof(line), "Frames: %d in %.2f s (%.1f fps), peak RSS %.0f MiB", framesCounted_, seconds,
                static_cast<double>(framesCounted_) / seconds, static_cast<double>(usage.ru_maxrss) / 1024.0);
  Log::Info(line);
}

// Handles are nulled and flags cleared as they are released, so a second call, such as the
// destructor's after an explicit Close, finds nothing left to do. The order matters: hooks into
// this object go first, then the pads, the context and the window, and SDL's video last.
void SdlWindowBackend::Close() {
  if (window_ != nullptr) LogFrameRate();
  if (videoStarted_) {
    SDL_StopTextInput();
    TextInput::SetPlatform({});
  }
  // Taken away before the pads are closed, so that the engine holds no rumble target whose pads
  // are gone.
  if (controllersStarted_) Input::SetGamepadRumble(nullptr);
  for (int slot = 0; slot < kMaxGamepads; ++slot) {
    if (pads_[static_cast<size_t>(slot)] != nullptr) SDL_GameControllerClose(pads_[static_cast<size_t>(slot)]);
    pads_[static_cast<size_t>(slot)] = nullptr;
  }
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  controllersStarted_ = false;
  if (context_ != nullptr) {
    // The device is told while the context still exists, before SDL deletes it.
    GraphicsDevice::OnContextLost();
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // Only what this back end started: the audio module keeps its own SDL subsystem.
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

// Empties the whole event queue, then applies a full-screen change the game asked for through
// Screen. Returns false once a close was requested; nothing here clears that flag, so it stays
// false.
bool SdlWindowBackend::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  bool fullScreen = false;
  if (Screen::TakeFullScreenRequest(fullScreen)) SetFullScreen(fullScreen);
  return !closeRequested_;
}

// Measures from the previous call, or from the end of Open, so it should run exactly once per
// frame. A stall of 3.2 s is reported as 1.0, and no elapsed time without a frame cap as 1/60.
float SdlWindowBackend::FrameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  double seconds = Seconds(now - frameStart_);
  frameStart_ = now;
  // The first frame, and a frame after a long stall (a dragged window, a debugger), count
  // as one normal frame and at most a second.
  if (seconds <= 0.0) seconds = 1.0 / (Application::frameRateCapped() ? Application::targetFrameRate() : 60);
  return static_cast<float>(std::min(seconds, 1.0));
}

void SdlWindowBackend::Present() {
  if (window_ == nullptr) return;
  const std::uint64_t swapStart = SDL_GetPerformanceCounter();
  SDL_GL_SwapWindow(window_);
  // With vsync on, this time can include the wait for the display.
  lastSwapSeconds_ = Seconds(SDL_GetPerformanceCounter() - swapStart);
  CountPresentedFrame();
  // With working vsync the swap already sets the pace, and without a cap there is nothing to wait
  // for.
  if (vsyncOn_ || !Application::frameRateCapped()) return;
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  const std::uint64_t period = frequency / static_cast<std::uint64_t>(Application::targetFrameRate());
  // Counts on from the last due time and not from now, so small delays do not add up. At 60 fps
  // and a counter of 1,000,000 ticks per second, each frame is due 16,666 ticks after the one
  // before.
  nextFrameDue_ += period;
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (now >= nextFrameDue_) {
    // Running behind: start the schedule afresh rather than rush to catch up.
    if (now - nextFrameDue_ > period) nextFrameDue_ = now;
    return;
  }
  // Rounds down to whole milliseconds, so 5.9 ms left means a delay of 5. The lost fraction does
  // not build up, because the next due time is reckoned from the schedule.
  const auto waitMs = static_cast<Uint32>((nextFrameDue_ - now) * 1000 / frequency);
  if (waitMs > 0) SDL_Delay(waitMs);
}

void SdlWindowBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closeRequested_ = true; break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        // One resize can send both events; measuring twice gives the same result.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateDrawableSize(); break;
        // Key and button releases may go to another window from now on, so everything held is let
        // go here. The finger slots are freed with it, and later moves or lifts of those fingers
        // find no slot and are ignored.
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Input::InjectReleaseAll();
          fingerUsed_.fill(false);
          break;
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event); break;
    case SDL_TEXTINPUT: TextInput::InjectText(event.text.text); break;
    case SDL_TEXTEDITING: {
      // The input method's composition; SDL gives the caret in characters.
      TextInput::InjectComposition(event.edit.text, event.edit.start);
      break;
    }
    case SDL_MOUSEMOTION:
      // SDL marks mouse events it made from touches; these are skipped because the finger events
      // already report them.
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        Input::InjectPointerMove(kMousePointerId, MouseToPixels(event.motion.x, event.motion.y));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      // The engine counts left, right, middle as 0, 1, 2, while SDL puts middle before right.
      // Other buttons give -1 and are dropped.
      const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                         : event.button.button == SDL_BUTTON_RIGHT  ? 1
                         : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
      if (button >= 0) {
        Input::InjectMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN,
                                 MouseToPixels(event.button.x, event.button.y));
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(event); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: HandleController(event); break;
    default: break;
  }
}

// A key press can serve three readers in turn: the text field being edited, the full-screen
// shortcut and the game. None of them consumes it, so a paste or Alt+Enter also reaches Input as
// an ordinary key.
void SdlWindowBackend::HandleKey(const SDL_Event& event) {
  const bool down = event.type == SDL_KEYDOWN;
  const SDL_Keycode code = event.key.keysym.sym;
  if (down && TextInput::active()) {
    const Uint16 mod = event.key.keysym.mod;
    // Accepts Ctrl+V or Cmd+V, Shift+Insert and a keyboard's own Paste key.
    const bool paste = (code == SDLK_v && (mod & (KMOD_CTRL | KMOD_GUI)) != 0) ||
                       (code == SDLK_INSERT && (mod & KMOD_SHIFT) != 0) || code == SDLK_PASTE;
    if (paste) TextInput::InjectEditKey(TextEditKey::Paste);
    // A held Backspace or arrow repeats while editing; game keys never repeat.
    if (event.key.repeat != 0) TextInput::NoteKeyPressed(KeyFromSdl(code));
  }
  // Repeats stop here, so holding F11 toggles full screen only once.
  if (event.key.repeat != 0) return;
  if (down) {
    const bool altEnter = code == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0;
    if (code == SDLK_F11 || altEnter) SetFullScreen(!Screen::fullScreen());
  }
  const Key key = KeyFromSdl(code);
  if (key != Key::None) Input::InjectKey(key, down);
}

// Gives each finger a slot from touch to lift, and the slot number is the pointer id the engine
// sees. In a 1000 x 800 drawable whose area starts at (0, 100), a touch at (0.25, 0.25) becomes x
// = 250 and y = 0.75 * 800 - 100 = 500.
void SdlWindowBackend::HandleFinger(const SDL_Event& event) {
  const SDL_TouchFingerEvent& f = event.tfinger;
  // SDL gives positions from 0 to 1 across the window, y down.
  // Into the game's area of the drawable (bars of a letterboxed window lie outside it).
  const glm::vec2 position(f.x * static_cast<float>(drawableW_) - static_cast<float>(area_.x),
                           (1.0f - f.y) * static_cast<float>(drawableH_) - static_cast<float>(area_.y));
  int slot = -1;
  for (int i = 0; i < kMaxTouches; ++i) {
    // The used flag must be checked too, because a freed slot keeps its old finger id.
    if (fingerUsed_[static_cast<size_t>(i)] && fingers_[static_cast<size_t>(i)] == f.fingerId) slot = i;
  }
  if (event.type == SDL_FINGERDOWN) {
    // A second "down" for a finger already tracked would otherwise take another slot.
    if (slot >= 0) return;
    for (int i = 0; i < kMaxTouches && slot < 0; ++i) {
      if (!fingerUsed_[static_cast<size_t>(i)]) slot = i;
    }
    if (slot < 0) return;  // an eleventh finger: ignored
    fingerUsed_[static_cast<size_t>(slot)] = true;
    fingers_[static_cast<size_t>(slot)] = f.fingerId;
    Input::InjectPointerDown(slot, position);
    return;
  }
  // Reached by fingers that never got a slot or lost it when the window lost focus.
  if (slot < 0) return;
  if (event.type == SDL_FINGERMOTION) {
    Input::InjectPointerMove(slot, position);
  } else {
    Input::InjectPointerUp(slot, position);
    fingerUsed_[static_cast<size_t>(slot)] = false;
  }
}

// Finds the open pad with this instance id, or -1. The null check matters because padIds_ keeps
// the id of a pad that has been removed.
int SdlWindowBackend::PadSlotOf(std::int32_t instanceId) const {
  for (int i = 0; i < kMaxGamepads; ++i) {
    if (pads_[static_cast<size_t>(i)] != nullptr && padIds_[static_cast<size_t>(i)] == instanceId) return i;
  }
  return -1;
}

// SDL uses "which" in two ways: in an "added" event it is a device index, only good for opening
// the pad, and in the others it is the instance id. That id stays with the pad while it is
// connected, so it is what padIds_ stores.
void SdlWindowBackend::HandleController(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    int slot = -1;
    for (int i = 0; i < kMaxGamepads && slot < 0; ++i) {
      if (pads_[static_cast<size_t>(i)] == nullptr) slot = i;
    }
    // With all slots taken, a further pad is not opened, and its later events find no slot.
    if (slot < 0) return;
    SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
    if (pad == nullptr) {
      Log::Warning(std::string("Controller could not be opened: ") + SDL_GetError());
      return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (PadSlotOf(id) >= 0) {  // already open (SDL repeats "added" for pads present at start)
      // SDL counts the opens of a pad, so this close only gives back the extra one and the pad in
      // its slot stays open.
      SDL_GameControllerClose(pad);
      return;
    }
    pads_[static_cast<size_t>(slot)] = pad;
    padIds_[static_cast<size_t>(slot)] = id;
    const char* name = SDL_GameControllerName(pad);
    Log::Info("Controller " + std::to_string(slot) + ": " + (name != nullptr ? name : "unnamed"));
    Input::InjectGamepadConnected(slot, true);
    return;
  }
  const int slot = PadSlotOf(event.type == SDL_CONTROLLERDEVICEREMOVED ? event.cdevice.which
                             : event.type == SDL_CONTROLLERAXISMOTION  ? event.caxis.which
                                                                       : event.cbutton.which);
  if (slot < 0) return;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEREMOVED:
      SDL_GameControllerClose(pads_[static_cast<size_t>(slot)]);
      pads_[static_cast<size_t>(slot)] = nullptr;
      Input::InjectGamepadConnected(slot, false);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (const auto axis = GamepadAxisFromSdl(event.caxis.axis)) {
        Input::InjectGamepadAxis(slot, *axis, GamepadAxisValueFromSdl(*axis, event.caxis.value));
      }
      break;
    // Among the events HandleEvent sends here, only button down and button up are left for this
    // case.
    default:
      if (const auto button = GamepadButtonFromSdl(event.cbutton.button)) {
        Input::InjectGamepadButton(slot, *button, event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
  }
}

// Brings the window, drawable and game-area sizes up to date and passes the area on to Screen and
// the graphics device. It runs on opening, on size events and after a full-screen switch.
void SdlWindowBackend::UpdateDrawableSize() {
  if (window_ == nullptr) return;
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  // The last good size stays in use until the window comes back.
  if (width <= 0 || height <= 0) return;  // minimised
  // Lay out for the pixels the window really has: keep the drawable-to-window ratio (high
  // density screens) and scale the X server's size by it.
  int askedW = 0;
  int askedH = 0;
  SDL_GetWindowSize(window_, &askedW, &askedH);
  int realW = askedW;
  int realH = askedH;
  // The X server may have given the window another size than SDL believes; the correction applies
  // only when that size is known and differs.
  if (askedW > 0 && askedH > 0 && X11WindowSize(window_, realW, realH) && (realW != askedW || realH != askedH)) {
    // With 1000 x 500 asked, a drawable of 2000 x 1000 and a real window of 800 x 400, the layout
    // uses 1600 x 800.
    const int drawableW = width * realW / askedW;
    const int drawableH = height * realH / askedH;
    if (drawableW > 0 && drawableH > 0 && (drawableW != width || drawableH != height)) {
      const std::string line = "Window: " + std::to_string(askedW) + " x " + std::to_string(askedH) + " asked, " +
                               std::to_string(realW) + " x " + std::to_string(realH) + " given; laid out for that";
      // Logged only when the text changes, because this runs again on each size event.
      if (line != lastSizeNote_) Log::Info(line);
      lastSizeNote_ = line;
      width = drawableW;
      height = drawableH;
    }
  }
  // Kept for the mouse and text-input conversions, which scale between window units and drawable
  // pixels.
  windowW_ = realW > 0 ? realW : width;
  windowH_ = realH > 0 ? realH : height;
  drawableW_ = width;
  drawableH_ = height;
  // A portrait window shows the game in a landscape band.
  area_ = LandscapeArea(width, height);
  // The game is told the size of its area, not of the whole drawable, so the bars stay outside its
  // coordinates.
  Screen::SetSize(area_.width, area_.height);
  // On the first call from Open the device may not be up yet; Open then hands over the size and
  // origin itself.
  if (context_ != nullptr && GraphicsDevice::IsAvailable()) {
    GraphicsDevice::SetDrawableSize(area_.width, area_.height);
    GraphicsDevice::SetDrawableOrigin(area_.x, area_.y);
  }
}

// Screen's state changes only after SDL has agreed, so a refused switch does not upset the next
// F11. The sizes are measured again at once, without waiting for an event.
void SdlWindowBackend::SetFullScreen(bool on) {
  if (window_ == nullptr) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Window: full screen unavailable: ") + SDL_GetError());
    return;
  }
  Screen::SetFullScreenState(on);
  UpdateDrawableSize();
}

// The reverse of MouseToPixels, for a rectangle. With an 800 x 600 window, a 1600 x 1200 drawable
// and an area starting at (0, 150), a field at y = 100 and 50 high has its top at 1200 - 300 = 900
// pixels from the top, or 450 window units.
void SdlWindowBackend::StartTextInput(const TextInputArea& area) {
  // The game's pixels (bottom-left of its area) to window units from the top-left.
  const float toWindowX = drawableW_ > 0 ? static_cast<float>(windowW_) / static_cast<float>(drawableW_) : 1.0f;
  const float toWindowY = drawableH_ > 0 ? static_cast<float>(windowH_) / static_cast<float>(drawableH_) : 1.0f;
  SDL_Rect rect;
  rect.x = static_cast<int>((area.x + static_cast<float>(area_.x)) * toWindowX);
  rect.y = static_cast<int>((static_cast<float>(drawableH_) - (area.y + area.height + static_cast<float>(area_.y))) *
                            toWindowY);
  rect.w = static_cast<int>(area.width * toWindowX);
  rect.h = static_cast<int>(area.height * toWindowY);
  // Set before text input starts, so that an input method can open beside the field.
  SDL_SetTextInputRect(&rect);
  SDL_StartTextInput();
}

// With an 800 x 600 window, a 1600 x 1200 drawable and an area starting at (0, 150), the mouse at
// (400, 300) gives x = 800 and y = 1200 - 600 - 150 = 450. Positions over the bars come out
// negative or beyond the area's size and are not clamped.
glm::vec2 SdlWindowBackend::MouseToPixels(int x, int y) const {
  // Window units to drawable pixels (the window's real size, see UpdateDrawableSize).
  const float scaleX = windowW_ > 0 ? static_cast<float>(drawableW_) / static_cast<float>(windowW_) : 1.0f;
  const float scaleY = windowH_ > 0 ? static_cast<float>(drawableH_) / static_cast<float>(windowH_) : 1.0f;
  // SDL counts from the top-left corner; the game from the bottom-left of its area.
  return {static_cast<float>(x) * scaleX - static_cast<float>(area_.x),
          static_cast<float>(drawableH_) - static_cast<float>(y) * scaleY - static_cast<float>(area_.y)};
}

}  // namespace dm
