#pragma once
// The parking sensor's distance bar in the in-game screen ("pnlSensor"): shown while the
// sensor is on, it lights more of its five rising segments the nearer the obstacle behind
// ("seg0" ... "seg4", lit ones solid, the others faint) and prints the distance in metres
// ("lblDistance", "-" when nothing is in range). The number of lit segments and the
// figure carry the reading; the segments' warning colours only add to it.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace dm {
class Image;
class Text;
}  // namespace dm

namespace dm::game {

class ParkingSensor;

class ParkingSensorBar : public Component {
  DM_COMPONENT(ParkingSensorBar)

 public:
  static constexpr float kUnlitAlpha = 0.22f;

  int litSegments() const { return _lit; }

  void Awake() override;
  void LateUpdate() override;

 private:
  void Show(bool shown);

  Ref<GameObject> _imgSensorBg;
  Ref<Image> _segments[5];
  Ref<Text> _lblDistance;
  Ref<ParkingSensor> _sensor;
  int _lit = -1;
};

}  // namespace dm::game
