/*
 * Runs Input's frame step from the runtime; Get looks for an existing system first, since
 * constructing another would reset Input and drop queued events.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace dm {

InputSystem::InputSystem() { Input::Reset(); }

InputSystem* InputSystem::Get() {
  Runtime& runtime = Runtime::Get();
  if (auto* existing = runtime.GetSystem<InputSystem>()) return existing;
  return runtime.AddSystem<InputSystem>();
}

void InputSystem::EarlyUpdate() { Input::BeginFrame(); }

}  // namespace dm
