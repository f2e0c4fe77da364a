#pragma once
// Stands in for the platform's controller rumble: controller 0 is connected and every shake
// asked of it is kept.
#include <vector>

#include "engine/input/GamepadRumble.h"
#include "engine/input/Input.h"

namespace dm::game::testing {

class RecordingRumble : public GamepadRumble {
 public:
  struct Shake {
    int pad;
    float low;
    float high;
    float seconds;
  };
  RecordingRumble() {
    Input::SetGamepadRumble(this);
    Input::InjectGamepadConnected(0, true);
  }
  ~RecordingRumble() override {
    Input::SetGamepadRumble(nullptr);
    Input::InjectGamepadConnected(0, false);
  }
  bool Rumble(int pad, float low, float high, float seconds) override {
    shakes.push_back({pad, low, high, seconds});
    return true;
  }
  std::vector<Shake> shakes;
};

}  // namespace dm::game::testing
