#pragma once
// Consent for players in the European economic area. This first version only records that
// the check was asked for; the consent rules come with the platform services.
#include "engine/core/MonoSingleton.h"

namespace dm::game {

class GdprManager : public MonoSingleton<GdprManager> {
 public:
  void checkGdprOn() { checked_ = true; }
  bool checked() const { return checked_; }

 private:
  bool checked_ = false;
};

}  // namespace dm::game
