/*
 * Initialises the progress owner before any view opens, then replaces whatever views remain with
 * the intro.
 */
#include "game/ui/screens/lobby/IntroScene.h"

#include "game/progress/MainManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/lobby/IntroView.h"

namespace dm::game {

void IntroScene::Awake() {
  MainManager::Instance()->Init();
  UIManager::Instance()->Cleanse();
  UIManager::Instance()->Show(IntroView::GetViewName());
}

}  // namespace dm::game
