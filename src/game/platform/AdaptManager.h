#pragma once
// The gateway to the host application. This first version counts the saved-game hand-offs;
// the full bridge comes with the platform services.
#include "engine/core/MonoSingleton.h"

namespace dm::game {

class AdaptManager : public MonoSingleton<AdaptManager> {
 public:
  void SendGooglePlaySave() { ++savesSent_; }
  int savesSent() const { return savesSent_; }

 private:
  int savesSent_ = 0;
};

}  // namespace dm::game
