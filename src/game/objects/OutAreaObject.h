#pragma once
// A marker with no behaviour (it tags the area outside the stage in templates).
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class OutAreaObject : public Component {
  DM_COMPONENT(OutAreaObject)
};

}  // namespace dm::game
