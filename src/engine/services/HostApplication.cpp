/*
 * Holds the run's host application and routes host text messages to components. Send() copies a
 * message into the platform system's game-thread queue; Deliver() later finds the named object and
 * offers the text to its targets until one accepts.
 */
#include "engine/services/HostApplication.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlatformSystem.h"

namespace dm {
namespace {

std::unique_ptr<HostApplication>& Slot() {
  static std::unique_ptr<HostApplication> host;
  return host;
}

}  // namespace

HostApplication* HostApplication::Current() { return Slot().get(); }

void HostApplication::SetCurrent(std::unique_ptr<HostApplication> host) { Slot() = std::move(host); }

void HostMessages::Send(const std::string& objectName, const std::string& entryPoint, const std::string& text) {
  PlatformSystem* platform = Runtime::Current() != nullptr ? PlatformSystem::Get() : nullptr;
  if (platform == nullptr) {
    Log::Warning("HostMessages: no runtime; " + entryPoint + " to " + objectName + " lost");
    return;
  }
  // The lambda captures copies, because the caller's strings may be gone when it runs.
  platform->RunOnGameThread([objectName, entryPoint, text] { Deliver(objectName, entryPoint, text); });
}

bool HostMessages::Deliver(const std::string& objectName, const std::string& entryPoint, const std::string& text) {
  // Exactly 1048576 bytes still passes; one more is dropped.
  if (text.size() > kMaxTextBytes) {
    Log::Warning("HostMessages: " + entryPoint + " text of " + std::to_string(text.size()) + " bytes dropped");
    return false;
  }
  GameObject* object = GameObject::Find(objectName);
  if (object == nullptr) {
    Log::Warning("HostMessages: no object " + objectName + "; " + entryPoint + " lost");
    return false;
  }
  for (const auto& component : object->components()) {
    if (component->IsDestroyed()) continue;
    if (auto* target = dynamic_cast<HostMessageTarget*>(component.get())) {
      // A target that returns false passes the message on; the first true ends the search, so
      // later targets on the object never see it.
      if (target->OnHostMessage(entryPoint, text)) return true;
    }
  }
  Log::Warning("HostMessages: " + objectName + " has no entry point " + entryPoint);
  return false;
}

}  // namespace dm
