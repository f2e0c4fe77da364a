#pragma once
// The first scene's starter: makes sure the progress owner exists (which reads the saves
// and settings), clears the views, and shows the intro.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class IntroScene : public Component {
  DM_COMPONENT(IntroScene)

 public:
  static const char* GetScenePath() { return "Scene/Intro"; }
  void Awake() override;
};

}  // namespace dm::game
