/*
 * Registers a new tween with the current runtime's system; with no runtime it logs an error and
 * still returns a handle.
 */
#include "engine/tween/TweenStart.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenSystem.h"

namespace dm::detail {

Tween StartTween(std::shared_ptr<TweenCore> core) {
  TweenSystem* system = TweenSystem::Get();
  if (system == nullptr) {
    Log::Error("Tween: there is no runtime, so the tween will not run");
  } else {
    // Passes a copy of the pointer, because the handle below takes the original.
    system->Add(core);
  }
  return Tween(std::move(core));
}

}  // namespace dm::detail
