// The window back end on SDL's offscreen driver: real SDL events in, the game's input out.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/desktop/SdlWindowBackend.h"
#include "engine/render/GraphicsDevice.h"
#include "DriverLeaks.h"

namespace dm {
namespace {

// Opens a back end before each test and closes it after. A test pushes events into SDL's own
// queue, calls Frame() to have them turned into game input, and then reads Input. Input and Screen
// are shared by the whole process, so they are reset on both sides of a test.
class SdlWindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before Open, because SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Input::Reset();
    Screen::Reset();
    test::IgnoreDriverLeaks driver;
    // A failure here skips the test body, but TearDown still runs, so Close is also called on a
    // back end that did not open.
    ASSERT_TRUE(backend.Open()) << "SDL's offscreen EGL driver should always be there";
  }
  void TearDown() override {
    {
      // The inner scope ends right after Close, so that allocations of the later resets are still
      // checked for leaks.
      test::IgnoreDriverLeaks driver;
      backend.Close();
    }
    unsetenv("SDL_VIDEODRIVER");
    Input::Reset();
    Screen::Reset();
  }
  // Delivers the pushed events and starts a frame.
  bool Frame() {
    // Polling comes before BeginFrame so that events pushed before this call show up as this
    // frame's presses and releases.
    const bool open = backend.PollEvents();
    Input::BeginFrame();
    return open;
  }
  // SDL copies the event into its queue, so the address of the local parameter is enough.
  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  // Only the key code is filled in, no scan code, so the back end must go by the key's label.
  static void Key(SDL_Keycode code, bool down, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    Push(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, counted from the top left.
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    Push(e);
  }
  SdlWindowBackend backend;
};

TEST_F(SdlWindowBackendTest, OpensAGlWindowOfTheGameSize) {
  EXPECT_TRUE(backend.hasWindow());
  EXPECT_TRUE(GraphicsDevice::IsAvailable());
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_EQ(GraphicsDevice::drawableWidth(), 1280);
  {
    test::IgnoreDriverLeaks driver;
    // TearDown closes the same back end again, so a second Close must do no harm.
    backend.Close();
  }
  EXPECT_FALSE(GraphicsDevice::IsAvailable());
}

// Multisampling as asked, and kept off where the GL draws on the CPU unless asked for there too.
TEST_F(SdlWindowBackendTest, MultisamplesAsAskedAndNotOnASoftwareGlUnlessInsisted) {
  {
    test::IgnoreDriverLeaks driver;
    // The fixture's window goes first, as the windows below use the same static GraphicsDevice.
    backend.Close();
  }
  for (const bool inSoftware : {true, false}) {
    WindowConfig config;
    config.multisamples = 4;
    config.multisampleInSoftware = inSoftware;
    SdlWindowBackend window(config);
    test::IgnoreDriverLeaks driver;
    ASSERT_TRUE(window.Open());
    const bool software = GraphicsDevice::IsSoftwareRenderer();
    // A hardware GL that was not asked about software gets no check of its sample count.
    if (!inSoftware && software) {
      EXPECT_EQ(window.multisamples(), 0);
    } else if (inSoftware) {
      // Mesa's CPU drivers offer 4 samples; a driver without them gives a plain window.
      EXPECT_TRUE(window.multisamples() == 4 || window.multisamples() == 0) << window.multisamples();
      if (software) EXPECT_EQ(window.multisamples(), 4);
    }
    EXPECT_TRUE(window.hasWindow());
    // Closed by hand because driver, declared after window, is destroyed first; window's
    // destructor would run with leak checking on again.
    window.Close();
  }
}

TEST_F(SdlWindowBackendTest, KeysByTheirLabels) {
  Key(SDLK_x, true);
  Key(SDLK_ESCAPE, true);
  Key(SDLK_F13, true);  // unknown to the game: dropped
  ASSERT_TRUE(Frame());
  // The dm:: is needed: inside the fixture, plain Key names the helper function.
  EXPECT_TRUE(Input::GetKeyDown(dm::Key::X));
  EXPECT_TRUE(Input::GetBackKeyDown());
  Key(SDLK_x, false);
  Key(SDLK_z, true, /*repeat=*/1);  // a repeat without a first press is not a press
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(dm::Key::X));
  EXPECT_FALSE(Input::GetKey(dm::Key::Z));
}

TEST_F(SdlWindowBackendTest, MouseCountsFromTheBottomLeft) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // made up from a touch: ignored
  Frame();
  const Pointer* mouse = Input::GetPointer(kMousePointerId);
  ASSERT_NE(mouse, nullptr);
  // SDL counts y from the top: 720 - 50 = 670.
  EXPECT_EQ(mouse->position, glm::vec2(100, 670));
  EXPECT_EQ(Input::pointerCount(), 1);
  Mouse(SDL_MOUSEBUTTONUP, 100, 50);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlWindowBackendTest, FingersTakeTheLowestFreeSlot) {
  Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 88, 0.5f, 1.0f);
  Frame();
  ASSERT_NE(Input::GetPointer(0), nullptr);
  ASSERT_NE(Input::GetPointer(1), nullptr);
  // 0.25 * 1280 = 320 across, and (1 - 0.25) * 720 = 540 up. The second finger's y of 1.0 is the
  // bottom edge, so 0.
  EXPECT_EQ(Input::GetPointer(0)->position, glm::vec2(320, 540));
  EXPECT_EQ(Input::GetPointer(1)->position, glm::vec2(640, 0));

  Finger(SDL_FINGERMOTION, 88, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 77, 0.25f, 0.25f);
  Frame();
  // A lifted finger stays readable for the frame in which it ended; its slot is free for the next
  // one.
  EXPECT_EQ(Input::GetPointer(0)->phase, PointerPhase::Ended);
  EXPECT_EQ(Input::GetPointer(1)->position, glm::vec2(640, 360));

  Finger(SDL_FINGERDOWN, 99, 0.125f, 0.75f);  // the freed slot 0 is reused
  Finger(SDL_FINGERMOTION, 12345, 0.9f, 0.9f);  // a finger never seen: ignored
  Frame();
  ASSERT_NE(Input::GetPointer(0), nullptr);
  EXPECT_EQ(Input::GetPointer(0)->phase, PointerPhase::Began);
  EXPECT_EQ(Input::GetPointer(0)->position, glm::vec2(160, 180));
  // Fingers 88 and 99 only; the motion of the unknown finger made no pointer.
  EXPECT_EQ(Input::pointerCount(), 2);
}

TEST_F(SdlWindowBackendTest, LosingFocusLetsGoAndClosingEndsTheLoop) {
  Key(SDLK_z, true);
  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  Frame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  Frame();
  // No key-up or finger-up was pushed, so both endings come from the lost focus alone.
  EXPECT_TRUE(Input::GetKeyUp(dm::Key::Z));
  EXPECT_EQ(Input::GetPointer(0)->phase, PointerPhase::Canceled);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(Frame());
}

}  // namespace
}  // namespace dm
