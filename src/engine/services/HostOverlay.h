#pragma once
// What the host shell draws over the game: toasts and the waiting dialog. The game draws it
// with UI objects on a top canvas; tests use a recording stand-in.
#include <string>

namespace dm {

class HostOverlay {
 public:
  virtual ~HostOverlay() = default;
  virtual void ShowToast(const std::string& text, float seconds) = 0;
  virtual void ShowWaitingDialog() = 0;
  virtual void HideWaitingDialog() = 0;
};

}  // namespace dm
