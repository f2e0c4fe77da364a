#pragma once
// What the app loop needs from the machine: events in, frame time, and showing the frame.
#include <string>

namespace dm {

class AppBackend {
 public:
  virtual ~AppBackend() = default;

  // Sets up (window, GL context, controllers). False when that is impossible; the back end
  // has then told the player why.
  virtual bool Open() = 0;
  // Feeds the pending events to Input; false once the player asked to close the game.
  virtual bool PollEvents() = 0;
  // Seconds the coming frame stands for.
  virtual float FrameSeconds() = 0;
  // Shows the frame the runtime has just drawn, and paces the loop.
  virtual void Present() = 0;
  // Seconds the last Present spent handing the frame to the display (the buffer swap,
  // without the pacing wait after it).
  virtual double lastSwapSeconds() const { return 0.0; }
  virtual void Close() = 0;

  virtual bool hasWindow() const = 0;
};

}  // namespace dm
