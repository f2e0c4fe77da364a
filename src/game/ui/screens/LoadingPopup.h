#pragma once
// The loading indicator shown while a scene loads and a stage is built: two tyres that
// keep turning on real time, so they move while the game's time is stopped. It has no
// buttons; whoever shows it hides it.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Image;
}

namespace dm::game {

class LoadingPopup : public ViewBase {
  DM_COMPONENT(LoadingPopup)

 public:
  static const char* GetViewName() { return "LoadingPopup"; }

  // Half a turn per second.
  static constexpr float kTurnSeconds = 1.0f;
  static constexpr float kTurnDegrees = -180.0f;

  void SetChild() override;
  void Initialize(const Options& options) override;

 private:
  void SpinTyre(Image* tyre);

  Ref<Image> _imgBg;
  Ref<Image> _imgTire1;
  Ref<Image> _imgTire2;
};

}  // namespace dm::game
