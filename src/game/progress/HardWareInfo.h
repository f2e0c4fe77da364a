#pragma once
// The device settings record, saved as "/Json/hardwareInfo.json".
#include <cstdint>

#include "engine/json/FieldVisitor.h"

namespace dm::game {

struct HardWareInfo {
  bool isAgreeKr = false;
  std::int32_t controlType = 0;
  bool sound_bgm = true;
  bool sound_eff = true;
  bool push = true;
  std::int32_t cameraType = 1;
  float cameraYRot = 1.0471976f;    // orbit elevation, radians (pi / 3)
  float cameraXRot = -1.5707964f;   // orbit bearing, radians (-pi / 2)

  void Fields(FieldVisitor& v) {
    v.Field("isAgreeKr", isAgreeKr);
    v.Field("controlType", controlType);
    v.Field("sound_bgm", sound_bgm);
    v.Field("sound_eff", sound_eff);
    v.Field("push", push);
    v.Field("cameraType", cameraType);
    v.Field("cameraYRot", cameraYRot);
    v.Field("cameraXRot", cameraXRot);
  }
};

}  // namespace dm::game
