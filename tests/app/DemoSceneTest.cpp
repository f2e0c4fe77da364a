/*
 * Checks the demo scene in two ways: in process, by stepping a Runtime and reading scene objects,
 * and from outside, by starting the built program and judging the screenshot it leaves. The first
 * test steers with an injected key and learns what happened from the text of the "Events" object,
 * so the wording of those lines is part of what it checks. The second needs a display and skips
 * itself without one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <stb_image.h>

#include "app/DemoScene.h"
#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"

namespace dm::app {
namespace {

TEST(DemoScene, DrivingThroughTheGateAndIntoTheCratesReportsEvents) {
  Log::SetQuiet(true);
  Runtime rt;
  app::SetUp(rt, {kAllSystems, {DM_ASSETS_DIR, DM_GENERATED_ASSETS_DIR}});
  BuildDemoScene();
  GameObject* car = GameObject::Find("Demo car");
  ASSERT_NE(car, nullptr);
  const float startZ = car->transform()->position().z;
  rt.RunFrames(30);  // settle on the wheels

  // The key stays down through both waits, until the release below. The checks in between are
  // EXPECTs, so a failed wait still reaches that release and the log reset.
  Input::InjectKey(Key::UpArrow, true);
  Text* events = GameObject::Find("Events")->GetComponent<Text>();
  const bool throughGate = rt.RunUntil([&] { return events->text.find("trigger enter: Demo car") != std::string::npos; }, 20.0f);
  EXPECT_TRUE(throughGate) << events->text;
  EXPECT_GT(car->transform()->position().z, startZ + 15.0f);
  const bool hitCrate = rt.RunUntil([&] { return events->text.find("contact: Crate") != std::string::npos; }, 15.0f);
  EXPECT_TRUE(hitCrate) << events->text;
  Input::InjectKey(Key::UpArrow, false);
  Log::SetQuiet(false);
}

// The real window under a (virtual) display: frames are drawn and the picture is not blank.
TEST(DemoScene, WindowSmokeTestRendersAPicture) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') GTEST_SKIP() << "no display; run under xvfb-run";
  const std::string shot = (std::filesystem::temp_directory_path() / "dm_demo_smoke.png").string();
  const std::string data = (std::filesystem::temp_directory_path() / "dm_demo_smoke_data").string();
  // A picture left by an earlier run would otherwise let the test pass when this run wrote none.
  std::filesystem::remove(shot);
  const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy \"") + DM_DRAYMARCH_BIN +
                          "\" --demo --frames 90 --seed 1 --data-dir \"" + data + "\" --screenshot \"" + shot +
                          "\" > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int w = 0, h = 0, n = 0;
  // Asking for 3 channels gives packed RGB whatever the file holds, which the i * 3 indexing below
  // relies on; n receives the file's own channel count.
  unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // Count distinct coarse colours: a blank or single-colour frame has very few.
  std::vector<bool> seen(4096, false);
  int distinct = 0;
  for (int i = 0; i < w * h; ++i) {
    // Keeps the top four bits of each channel, giving a key from 0 to 4095 that fits seen exactly.
    // For example (255, 128, 16) becomes 15, 8, 1, so the key is 3840 + 128 + 1 = 3969.
    const int key = (pixels[i * 3] >> 4) << 8 | (pixels[i * 3 + 1] >> 4) << 4 | (pixels[i * 3 + 2] >> 4);
    if (!seen[key]) {
      seen[key] = true;
      ++distinct;
    }
  }
  stbi_image_free(pixels);
  EXPECT_GT(distinct, 40);
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace dm::app
