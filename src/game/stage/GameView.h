#pragma once
// The in-game view and the controller of one game ("GameView", template "UI/View/GameView").
// It holds the game's state (mode, phase, crashes, missions, shield, clock, ghost), starts
// play once the stage has been built, counts what the stage objects report, runs the game
// clock and the shield clock, records the bus for the ghost and decides when the game is
// over. Everything that happens to the game as a whole goes through RunGameAction.
//
// Index
//   GameView.cpp ............ set-up, start of play, clocks, crashes, pickups, missions,
//                             Refresh and the end check
//   GameViewActions.cpp ..... RunGameAction (pause, item, result, retry, next, continue,
//                             exit, scene change, disconnects), buttons and the back key
//   GameViewDisplay.cpp ..... SetChild (widgets) and the display update of every Refresh
//   GameViewControls.cpp .... the control layouts, the controls' size and opacity
//   GameViewGhost.cpp ....... the ghost bus, recording and the cross-data of a race
//
// Stage objects find the view as the component of the scene object "GameView".
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/match/RecordCar.h"
#include "game/objects/ItemObject.h"
#include "game/stage/CrashFeedback.h"
#include "game/stage/GameTypes.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Camera;
class GridLayoutGroup;
class Image;
class Text;
}  // namespace dm

namespace dm::game {

class BreakAccelButton;
class CameraControlButton;
class GearButton;
class GhostObject;
class HandleButton;
class PlayerController;
class SteerButton;
class TutorialPointerImage;

class GameView : public ViewBase {
  DM_COMPONENT(GameView)

 public:
  static const char* GetViewName() { return "GameView"; }

  // Where the view's object waits, out of sight, while the stage is previewed.
  static constexpr glm::vec3 kHiddenPosition{3000.0f, 3000.0f, 3000.0f};
  // Seconds of the game clock's tick and of the shield clock's tick.
  static constexpr float kClockTick = 0.25f;
  static constexpr float kShieldTick = 0.1f;
  // Shield time above which the body stays blue without blinking.
  static constexpr float kShieldSteadySeconds = 5.0f;

  // --- Part of the view framework -------------------------------------------------------
  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;
  void Update() override;

  // --- Called by the stage builder, the bus, the controls and the stage objects ---------
  void SetStage(GameMode gm, int stageNumber);
  // The stage is laid out: take the bus, the cameras and the missions and show the preview.
  void SetChild2();
  void AddCrashCount(const glm::vec3& crashPoint);
  void GetItem(ItemObject::ItemType type, int itemIndex);
  void RefreshMission(bool pIsOnParkingArea, bool clearMission);
  // Shows (and beats) or hides the parked cue, with a pling when it appears.
  void ShowParkedCue(bool parked);
  // Sounds, display and the end check; called after every change of state.
  void Refresh();
  int GetCrashCount() const { return _crashCount; }

  // --- Game actions ----------------------------------------------------------------------
  void RunGameAction(GameAction action, const Options& pDic = {});
  void OnClickPause();
  void OnClickItem();
  void OnClickCamera();

  // --- Race cross-data ---------------------------------------------------------------------
  // Adds the bus's current sample to the send window and sends the window.
  void SendGhostData();
  void SendGhostData(const std::string& str);
  // Merges the opponent's cross-data text into the ghost's record.
  void RecvGhostData(const std::string& str);

  // --- Read access for the other game parts and for tests ------------------------------
  GamePhase gamePhase() const { return _gP; }
  GameMode gameMode() const { return _gameMode; }
  int stageNumber() const { return _stageNumber; }
  int remainMissionCount() const { return _remainMissionCount; }
  int remainMissionCountMax() const { return _remainMissionCountMax; }
  int missionClearCount() const { return _missionClearCount; }
  int continueCount() const { return _continueCount; }
  int itemUseCount() const { return _itemUseCount; }
  float itemTime() const { return _itemTime; }
  float playTime() const { return _playTime; }
  int ghostFrame() const { return _ghostFrame; }
  int ghostStatus() const { return _ghostStatus; }
  bool isGetStar() const { return _isGetStar; }
  bool isOnParkingArea() const { return _isOnParkingArea; }
  bool isTutorial() const { return _isTutorial; }
  bool isRealMulti() const { return _isRealMulti; }
  const std::string& name1() const { return _name1; }
  const std::string& nation1() const { return _nation1; }
  const std::string& name2() const { return _name2; }
  const std::string& nation2() const { return _nation2; }
  const RecordCar& myRecord() const { return _myRecord; }
  const RecordCar& mySendRecord() const { return _mySendRecord; }
  PlayerController* player() const;
  GhostObject* ghost() const;
  GameObject* missionObject() const { return _missionObject.get(); }
  // Lives left with the mode's crash allowance.
  int LivesLeft() const;
  // The crash allowance of the current mode.
  int CrashCountMax() const;
  // Point type of the full-screen ad pacing for this game (-1: never an ad).
  int AdsType() const;
  // Text of the mission label for the current state.
  std::string MissionText() const;

 private:
  // Blank race names and nations: the local player's and a simulated opponent's (at the end).
  void FillRaceNames();
  // GameView.cpp
  void StartPlay();
  void StartTutorial();
  Routine GameClock(float timeLimit);
  Routine DebugTimer();
  Routine ShieldClock(float addTimer);
  void StartShieldClock(float addTimer);
  void PlayPhaseSounds();
  void CatchFallenBus();
  void CheckGameEnd();
  void MarkMission(GameObject* mission);
  GameObject* PlayerCar() const;

  // GameViewActions.cpp
  void ActionPause();
  void ActionItemUse();
  void ActionGameClear();
  void ClearStageResult();
  void ClearChallengeResult();
  void ClearMultiResult();
  void ActionRetry();
  void ActionNext();
  void LoadGameSceneAfterChange(int stage);
  void ActionContinue();
  Routine ContinueAfterAd();
  void ResumeAfterContinue();
  void ActionExit();
  void ActionSceneChange(const Options& pDic);
  void ActionSelfDisconnect();
  void ActionEnemyDisconnect();
  Options NextSceneOptions() const;
  void ReleaseControls();

  // GameViewDisplay.cpp
  void UpdateDisplay();
  void LayoutForControlType(int controlType);
  // The size of the canvas the controls are placed on (reference units).
  glm::vec2 ControlCanvasSize() const;
  // Places the controls again when the window's shape, their size or their opacity changed
  // since they were placed.
  void KeepControlsOnScreen();
  void ReleaseSteerButtons();
  void ShowPanels();
  void ShowItemButton();
  void ShowShield();
  void ShowMissionLabel();
  void ShowCockpit();
  void ShowClock();
  void ShowTutorialPointer();
  void PointAtGear(int gear, int controlType);
  void WireButtons();

  // GameViewGhost.cpp
  void CreateGhost();
  void RecordTick();

  // Play state.
  GamePhase _gP = GamePhase::GP_INIT;
  GameMode _gameMode = GameMode::GM_STAGE;
  int _stageNumber = 0;
  int _crashCount = 0;
  int _remainMissionCount = 0;
  int _remainMissionCountMax = 0;
  int _missionClearCount = 0;
  int _continueCount = 0;
  int _itemUseCount = 0;
  float _itemTime = 0.0f;
  float _playTime = 0.0f;
  int _ghostFrame = 0;
  int _ghostStatus = -1;
  bool _isGetStar = false;
  bool _isOnParkingArea = false;
  bool _isTutorial = false;
  bool _isRealMulti = false;
  std::string _name1;
  std::string _nation1;
  std::string _name2;
  std::string _nation2;
  RecordCar _myRecord;
  RecordCar _mySendRecord;
  Ref<GameObject> _missionObject;
  Ref<PlayerController> _player;
  Ref<Camera> _leftCamera;
  Ref<Camera> _rightCamera;
  Ref<Camera> _backCamera;
  Ref<GhostObject> _ghost;
  bool _clockStarted = false;
  // Where the bus stood when play began: a bus that drives off the edge of the world comes
  // back here with one crash, instead of falling for ever in a game that cannot end.
  bool _hasStartPose = false;
  glm::vec3 _startPosition{0.0f};
  glm::quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};

  // Widgets (found by SetChild).
  Ref<Image> _imgFront;
  Ref<GameObject> _pnlBtns;
  Ref<Button> _btnPause;
  Ref<Button> _btnItem;
  Ref<Text> _lblItem;
  Ref<Button> _btnCamera;
  Ref<GridLayoutGroup> _pnlItemTimer;
  std::vector<Ref<Image>> _imgItemTimer;
  Ref<GameObject> _pnlParkingInfo;
  Ref<Image> _imgInfoBg1;
  Ref<Image> _imgMission;
  // The big parking sign over the stage while the bus stands in its bay: it beats in size,
  // so the moment reads without telling yellow from green.
  Ref<Image> _imgParkedCue;
  Ref<Image> _imgInfoBg2;
  Ref<Image> _imgInfoBg3;
  Ref<GameObject> _pnlLife;
  std::vector<Ref<Image>> _imgLife;
  Ref<Text> _lblMission;
  Ref<BreakAccelButton> _btnBreakAccel;
  Ref<Image> _imgBreak;
  Ref<Image> _imgAccel;
  Ref<GearButton> _btnGear;
  Ref<HandleButton> _btnHand;
  Ref<GameObject> _pnlSteer;  // the steering buttons of the button layout
  Ref<SteerButton> _btnSteerLeft;
  Ref<SteerButton> _btnSteerRight;
  // What the controls were last placed for (control type -1: not placed yet).
  struct ControlsPlaced {
    glm::vec2 canvas{0.0f};
    int scale = 0;
    int opacity = 0;
    int controlType = -1;
  };
  ControlsPlaced _controlsPlaced;
  Ref<CameraControlButton> _btnCameraCon;
  Ref<GameObject> _objDirection;
  Ref<Text> _lblTimer;
  Ref<GameObject> _imgTimerBg;  // the clock's backdrop, shown with the clock
  Ref<TutorialPointerImage> _imgTutoPointer;
  Ref<GameObject> _backMirror;
  Ref<GameObject> _leftMirror;
  Ref<GameObject> _rightMirror;
  // The edge flash and the bursting heart of a crash.
  CrashFeedback _crashFeedback;

 private:
  // The camera's jolt, the flash on the side that was hit and, when a life went, its heart.
  void ShowCrash(const glm::vec3& crashPoint, bool shielded, int livesBefore);
};

}  // namespace dm::game
