#pragma once
// The platform-side application that embeds the game (a phone's activity, the desktop
// shell). The game talks to it through one method, "recv", in three forms: a type and three
// numbers, a type and bytes, a type and a text. The host answers by text messages addressed
// to a named game object and one of its entry points ("AdaptReceiveString" ...); they are
// queued from any thread and handed over on the game thread at the start of a frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dm {

class HostApplication {
 public:
  virtual ~HostApplication() = default;

  virtual void recv(int type, int number1, int number2, int number3) = 0;
  virtual void recv(int type, const std::vector<std::uint8_t>& data) = 0;
  virtual void recv(int type, const std::string& data) = 0;

  // The host of this run; null when none is installed (messages to it are lost).
  static HostApplication* Current();
  // Installs a host (null removes it). The previous one is destroyed.
  static void SetCurrent(std::unique_ptr<HostApplication> host);
};

// A component that takes host messages. The host names the object and the entry point.
class HostMessageTarget {
 public:
  virtual ~HostMessageTarget() = default;
  // False when the entry point is unknown to this target.
  virtual bool OnHostMessage(const std::string& entryPoint, const std::string& text) = 0;
};

class HostMessages {
 public:
  // A single message longer than this is dropped with a log line: no host text is that big.
  static constexpr std::size_t kMaxTextBytes = 1u << 20;

  // Queues a message for the object named `objectName`; delivered at the start of the next
  // frame. Safe from any thread once the runtime has its PlatformSystem (the app adds it at
  // start); without a runtime the message is logged and lost.
  static void Send(const std::string& objectName, const std::string& entryPoint, const std::string& text);
  // Delivers at once (game thread only). False, with a log line, when the object, a
  // target on it or the entry point is missing, or the text is too long.
  static bool Deliver(const std::string& objectName, const std::string& entryPoint, const std::string& text);
};

}  // namespace dm
