#pragma once
// The lobby scene's starter, on its "UIRoot": clears what the scene file left under the
// root and the views of the last scene, then opens the lobby.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class MainScene : public Component {
  DM_COMPONENT(MainScene)

 public:
  static const char* GetScenePath() { return "Scene/Main"; }
  void Awake() override;
};

}  // namespace dm::game
