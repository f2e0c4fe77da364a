#pragma once
// Turns the injected input events into the frame's input state, first thing each frame.
#include "engine/core/RuntimeSystem.h"

namespace dm {

class InputSystem : public RuntimeSystem {
 public:
  // A new input system starts with nothing pressed.
  InputSystem();

  // The runtime's input system, added to Runtime::Get() when it has none.
  static InputSystem* Get();

  void EarlyUpdate() override;
};

}  // namespace dm
