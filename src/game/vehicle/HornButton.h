#pragma once
// The horn pad between the steering buttons ("btnSteerHorn"): in the button layout the
// wheel's hub is not drawn, so the horn has a pad of its own. A press sounds the wheel's
// horn, which makes waiting traffic cars near the bus move on.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class HornButton : public Component {
  DM_COMPONENT(HornButton)

 public:
  bool WantsPointerEvents() const override { return true; }
  void OnPointerDown(const PointerEventData* data) override;
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace dm::game
