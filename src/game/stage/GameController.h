#pragma once
// The stage harness: sits on "GameRoot" of a stage laid out by hand in the game scene and
// lets that stage be played straight away, without the lobby. On creation it clears the
// UI root, rebuilds the laid-out stage through its map record (RefreshObject), makes the
// UI and main cameras when the scene has none, and shows the in-game view.
//
// RefreshObject is also the tools' way back from a laid-out tree to a map record: the
// record of the tree is written, read back as a stored map would be, and placed again, so
// the stage that plays is exactly what its map file would give.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/stage/StageMap.h"
#include "game/ui/ViewBase.h"

namespace dm::game {

class GameController : public Component {
  DM_COMPONENT(GameController)

 public:
  GameMode gameMode = GameMode::GM_STAGE;
  bool refreshObject = true;

  void Awake() override;
  void Fields(FieldVisitor& visitor) override;

  // Replaces the laid-out stage under this object by what its map record places (every
  // number at 0.1, options truncated as on reading) and returns that record. Nothing is
  // written to storage.
  GSE_MainClass RefreshObject();

  // What the harness found for the in-game view: the view itself, the player's bus (first
  // child of "Player") and the mission group. Null when absent.
  ViewBase* gameView() const { return _gameView.get(); }
  GameObject* playerCar() const { return _playerCar.get(); }
  GameObject* missionObject() const { return _missionObject.get(); }

 private:
  void ClearUIRoot();
  void EnsureCameras();
  void ShowGameView();

  Ref<ViewBase> _gameView;
  Ref<GameObject> _playerCar;
  Ref<GameObject> _missionObject;
};

}  // namespace dm::game
