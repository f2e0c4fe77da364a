// Key and controller bindings as settings: what is refused and why, and a remapped
// keyboard driving the bus.
#include "VehicleFixture.h"
#include "engine/platform/Settings.h"
#include "game/vehicle/KeyBindings.h"

namespace dm::game::testing {
namespace {

// Loads key and pad bindings from text settings and checks which sets are refused, then drives the
// bus with a remapped keyboard. Settings must first be declared through DeclareSettings, then take
// text values, and are turned into bindings only by Load, which judges the whole set at once and
// reports through an error string. The first tests use their own Settings and KeyBindings objects.
// The last one loads into the shared KeyBindings::Current(), which the bus controls follow, so its
// fixture has to restore the defaults.
class KeyBindingsSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { KeyBindings::DeclareSettings(settings); }
  bool Set(const std::string& key, const std::string& value) {
    std::string ignored;
    return settings.SetFromText(key, value, ignored);
  }
  Settings settings;
};

TEST_F(KeyBindingsSettingsTest, RefusesUnknownNamesAndKeysBoundTwiceNamingTheSettings) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> set;
    std::string expected;  // a part of the message
  };
  const Case cases[] = {
      {{{"key.brake", "Zed"}}, "key.brake: unknown key \"Zed\""},
      {{{"key.brake", "Z,,Space"}}, "key.brake: an empty key name"},
      {{{"key.brake", "  "}}, "key.brake: needs at least one key"},
      {{{"key.horn", "X"}}, "the key X is bound twice, to key.accelerate and key.horn"},
      {{{"key.camera", "Left"}}, "the key LeftArrow is bound twice, to key.steerLeft and key.camera"},
      {{{"key.horn", "H,h"}}, "the key H is bound twice, to key.horn"},
      {{{"key.back", "1"}}, "the key Alpha1 is bound twice, to key.gearDrive and key.back"},
      {{{"pad.horn", "Triangle"}}, "pad.horn: unknown button \"Triangle\""},
      {{{"pad.camera", "a"}}, "the button A is bound twice, to pad.accelerate and pad.camera"},
  };
  for (const Case& c : cases) {
    Settings fresh;
    KeyBindings::DeclareSettings(fresh);
    std::string ignored;
    // Even a nonsense value such as "Zed" is accepted as text here; the refusal has to come from
    // Load.
    for (const auto& [key, value] : c.set) ASSERT_TRUE(fresh.SetFromText(key, value, ignored));
    KeyBindings bindings;
    std::string error;
    EXPECT_FALSE(bindings.Load(fresh, error)) << c.expected;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    // The bindings object is new for each case, so Z and H are the defaults. In the case that sets
    // key.horn to X, the horn must still answer to H afterwards.
    EXPECT_EQ(bindings.PrimaryKey(DriveAction::Brake), Key::Z) << "a refused set changes nothing";
    EXPECT_EQ(bindings.PrimaryKey(DriveAction::Horn), Key::H);
  }
}

TEST_F(KeyBindingsSettingsTest, SwappingTwoKeysAndFreeingAButtonAreAccepted) {
  ASSERT_TRUE(Set("key.accelerate", "Z"));
  // After the line above, Z sits on both accelerate and brake. That is no error yet, because
  // duplicates are looked for only in Load, and this is what makes a swap possible in any order.
  ASSERT_TRUE(Set("key.brake", "x, Space"));
  // A pad binding may be empty, unlike a key binding. Clearing it frees button A for the horn on
  // the next line.
  ASSERT_TRUE(Set("pad.accelerate", ""));
  ASSERT_TRUE(Set("pad.horn", "A"));
  KeyBindings bindings;
  std::string error;
  ASSERT_TRUE(bindings.Load(settings, error)) << error;
  EXPECT_EQ(bindings.keys(DriveAction::Accelerate), std::vector<Key>{Key::Z});
  EXPECT_EQ(bindings.keys(DriveAction::Brake), (std::vector<Key>{Key::X, Key::Space}));
  EXPECT_TRUE(bindings.buttons(DriveAction::Accelerate).empty());
  EXPECT_EQ(bindings.buttons(DriveAction::Horn), std::vector<GamepadButton>{GamepadButton::A});
}

TEST_F(KeyBindingsSettingsTest, EveryBindingIsListedInTheHelp) {
  const std::string help = settings.HelpText();
  for (const char* key : {"key.accelerate", "key.brake", "key.steerLeft", "key.steerRight", "key.gearDrive",
                          "key.gearNeutral", "key.gearReverse", "key.gearPark", "key.gearUp", "key.gearDown",
                          "key.horn", "key.camera", "key.back", "pad.accelerate", "pad.horn"}) {
    EXPECT_NE(help.find(key), std::string::npos) << key;
  }
}

class RemappedKeysTest : public BusStageTest {
 protected:
  void TearDown() override {
    // Current() outlives the test, so without this reset later tests would drive with the remapped
    // keys.
    KeyBindings::Current() = KeyBindings();
    BusStageTest::TearDown();
  }
};

TEST_F(RemappedKeysTest, RemappedKeysDriveAndTheOldOnesNoLonger) {
  Settings settings;
  KeyBindings::DeclareSettings(settings);
  std::string error;
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"key.accelerate", "W"}, {"key.brake", "S"}, {"key.steerLeft", "A"}, {"key.steerRight", "X"},
           {"key.gearReverse", "Alpha3,B"}}) {
    ASSERT_TRUE(settings.SetFromText(key, value, error));
  }
  ASSERT_TRUE(KeyBindings::Current().Load(settings, error)) << error;
  BuildStage();

  Input::InjectKey(Key::W, true);
  Frames(1);
  EXPECT_EQ(pedals->GetCursor(), 1);
  Input::InjectKey(Key::W, false);
  // W goes up and Z goes down before the same frame, so a cursor of 0 shows both that W let go and
  // that Z did nothing.
  Input::InjectKey(Key::Z, true);
  Frames(2);
  EXPECT_EQ(pedals->GetCursor(), 0) << "Z is no longer the brake";
  Input::InjectKey(Key::Z, false);
  // B is the second key listed for reverse, so this shows that later keys in a list work too.
  // Reverse is position 2 on the selector.
  Input::InjectKey(Key::B, true);
  Frames(1);
  Input::InjectKey(Key::B, false);
  EXPECT_EQ(gear->GetCursor(), 2);
  Input::InjectKey(Key::X, true);
  // 25 frames of 0.02 s hold the key for half a second; turning right makes the angle negative.
  Frames(25);
  EXPECT_LT(wheel->GetAngle(), -100.0f) << "X now steers right";
  Input::InjectKey(Key::X, false);
  Frames(1);
}

}  // namespace
}  // namespace dm::game::testing
