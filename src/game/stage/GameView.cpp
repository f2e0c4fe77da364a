// The play state and rules of one game: set-up, start of play, the clocks, crashes,
// pickups, missions and the end check.
#include "game/stage/GameView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/resources/Prefab.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/match/GPGSManager.h"
#include "game/objects/ParticleGenerator.h"
#include "game/platform/AdaptManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/UIManager.h"
#include "game/vehicle/CameraControlButton.h"
#include "game/vehicle/CameraTraking.h"
#include "game/vehicle/ControlValues.h"
#include "game/vehicle/HandleButton.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/Rumble.h"
#include "game/vehicle/SteerButton.h"
#include "game/vehicle/VehicleLookup.h"

namespace dm::game {

namespace {

constexpr const char* kMusic = "Sounds/BGM/Sn21";
constexpr const char* kEngineLoop = "Sounds/SFX/Sn1";
constexpr const char* kCrashSound = "Sounds/SFX/Sn2";
constexpr const char* kStartSound = "Sounds/SFX/Sn24";
// The bus has just come to stand wholly in its bay.
constexpr const char* kParkedSound = "Sounds/SFX/Sn13";
constexpr float kParkedCuePulseScale = 1.25f;
constexpr float kParkedCuePulseSeconds = 0.25f;
constexpr const char* kCoinStarSound = "Sounds/SFX/Sn7";
constexpr const char* kLifeSound = "Sounds/SFX/Sn8";
constexpr const char* kCrashParticle = "Prefabs/Particle/Particle_Crash";
constexpr const char* kMissionMarker = "Particle_Point";
// The name doubles as the flag that a mission already has its marker: MarkMission gives it to the
// new object and looks for it before making another.
constexpr const char* kMarkerName = "ParticleGenerator";

void PlaySfx(const char* clip) { AudioManager::Instance()->PlaySFX(clip, 0.0f, 0.0f, false); }

// A camera found by object name, else by name inside `within` (the mirror cameras sit in
// the bus, which may hold them inactive).
Camera* FindCamera(const char* name, GameObject* within) {
  GameObject* object = GameObject::Find(name);
  if (object == nullptr && within != nullptr) {
    if (Transform* t = within->transform()->FindDeep(name)) object = t->gameObject();
  }
  return object != nullptr ? object->GetComponent<Camera>() : nullptr;
}

// Keeps a flattened axis from turning into an infinite scale: 2 gives 0.5, but 0 gives 1.
float SafeInverse(float v) { return std::fabs(v) > 1e-6f ? 1.0f / v : 1.0f; }

// The clocks tick on a fixed schedule of game time, start + n x tick, so a frame that ends
// a little after one tick does not push every later tick back: 244 ticks of 0.25 s end at
// 61 s of game time whatever the frame rate. The tolerance absorbs rounding of frame times.
constexpr double kTickTolerance = 1e-4;
RoutineWaitAwaiter WaitForTick(double start, int n, float tick) {
  // Each deadline is counted from the start and not from the previous wake-up. With start 10, tick
  // 0.25 and n = 4 the wait ends once game time reaches 10.9999, even if tick 3 was noticed late.
  const double due = start + static_cast<double>(n) * static_cast<double>(tick) - kTickTolerance;
  return WaitUntil([due] { return Time::timeAsDouble() >= due; });
}

}  // namespace

// ---- Set-up --------------------------------------------------------------------------

void GameView::Initialize(const Options& options) {
  options.TryGet("gameMode", _gameMode);
  options.TryGet("stageNumber", _stageNumber);
  options.TryGet("isRealMulti", _isRealMulti);
  options.TryGet("name1", _name1);
  options.TryGet("nation1", _nation1);
  options.TryGet("name2", _name2);
  options.TryGet("nation2", _nation2);
  switch (_gameMode) {
    case GameMode::GM_STAGE:
      _isTutorial = _stageNumber <= MetaInfo::tutorialStage;
      AdaptManager::Instance()->SendFirebaseEvent("StageEnter", {{"StageNo", std::to_string(_stageNumber)}});
      break;
    case GameMode::GM_CHALLENGE:
      AdaptManager::Instance()->SendFirebaseEvent("ChallengeEnter", {{"Classic", "1"}});
      break;
    case GameMode::GM_MULTI:
      AdaptManager::Instance()->SendFirebaseEvent("MultiplayEnter", {{"Multiplay", "1"}});
      break;
  }
  SetChild();
  // Out of sight while the stage is built: the template's own state (race flags, an item
  // count of 0) must not show under the loading popup before the first refresh.
  transform()->SetLocalPosition(kHiddenPosition);
}

void GameView::FillRaceNames() {
  // A race started without a match (straight from the command line or a stage list in
  // record-debug mode) is the local player against a simulated opponent; the result names
  // and flags of both must not come out empty. Filled when the race ends, so that drawing
  // the opponent's name leaves the race itself (the ghost, the traffic) as it was.
  MainManager* main = MainManager::Instance();
  if (_name1.empty()) _name1 = GPGSManager::LocalPlayerName();
  if (_nation1.empty()) _nation1 = main->nation;
  if (_name2.empty()) _name2 = main->GetMultiFakeName();
  if (_nation2.empty()) _nation2 = main->GetMultiFakeNation();
}

void GameView::SetStage(GameMode gm, int stageNumber) {
  _gameMode = gm;
  _stageNumber = stageNumber;
}

PlayerController* GameView::player() const { return _player.get(); }

GameObject* GameView::PlayerCar() const {
  PlayerController* player = _player.get();
  return player != nullptr ? player->gameObject() : nullptr;
}

void GameView::SetChild2() {
  // The mission group has to be found before RefreshMission runs below, because that call counts
  // and marks its children.
  _missionObject = GameObject::Find("MissionObject");
  if (!_missionObject) Log::Warning("GameView: no MissionObject in the stage");
  if (CameraControlButton* camera = _btnCameraCon.get()) camera->SetCamera();

  GameObject* playerGroup = GameObject::Find("Player");
  if (playerGroup != nullptr && playerGroup->transform()->childCount() > 0) {
    _player = playerGroup->transform()->GetChild(0)->gameObject()->GetComponent<PlayerController>();
  }
  if (!_player) Log::Warning("GameView: the stage has no player bus");
  // The bus is looked up before the cameras so that FindCamera can search inside it. Without a
  // bus, the cameras can still be found by name in the scene.
  GameObject* car = PlayerCar();
  _leftCamera = FindCamera("LeftCamera", car);
  _rightCamera = FindCamera("RightCamera", car);
  _backCamera = FindCamera("BackCamera", car);
  if (PlayerController* player = _player.get()) player->SetButton();

  if (_gameMode == GameMode::GM_MULTI || MetaInfo::debugRecord) CreateGhost();
  if (_gameMode == GameMode::GM_MULTI) {
    if (PlayerController* player = _player.get()) _myRecord.carIndex = player->carIndex();
  }

  RefreshMission(false, false);

  // The phase leaves set-up only after the first mission refresh. Game time then stands still
  // until StartPlay, so nothing that runs on it moves while the popup is open.
  _gP = GamePhase::GP_START;
  Time::SetTimeScale(0.0f);
  if (GameObject* missions = _missionObject.get()) {
    // Undoes the hiding that RefreshMission has just done, so every mission is active behind the
    // popup. StartTutorial and StartPlay refresh again, which in stage and multiplayer games
    // leaves only the first one showing.
    for (Transform* child : missions->transform()->children()) child->gameObject()->SetActive(true);
  }
  transform()->SetLocalPosition(kHiddenPosition);

  Ref<GameView> self(this);
  const bool tutorialFirst =
      _gameMode == GameMode::GM_STAGE && (_stageNumber == 1 || _stageNumber == 3);
  // The popup may outlive this view, so the callback holds a Ref and does nothing once the view is
  // gone. Stages 1 and 3 go through StartTutorial first, and all other games go straight to
  // StartPlay.
  LambdaFunc exit = [self, tutorialFirst] {
    GameView* view = self.get();
    if (view == nullptr) return;
    if (tutorialFirst) {
      view->StartTutorial();
    } else {
      view->StartPlay();
    }
  };
  const char* popup = _gameMode == GameMode::GM_MULTI ? "MultiStartPopup" : "CameraMovePopup";
  UIManager::Instance()->Show(popup, Options{{"exit", exit}});
}

void GameView::StartTutorial() {
  RefreshMission(false, false);
  transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  glm::vec3 targetPos{0.0f};
  const bool steerButtons = MainManager::Instance()->GetControlType() == CONTROL_STEER_BUTTONS;
  if (_stageNumber == 1) {
    if (CameraControlButton* camera = _btnCameraCon.get()) targetPos = camera->transform()->localPosition();
  } else if (steerButtons && _btnSteerRight.get() != nullptr) {
    // The button layout teaches the right steering button, where the wheel's sweep would be.
    targetPos = transform()->InverseTransformPoint(_btnSteerRight->transform()->position());
  } else if (HandleButton* wheel = _btnHand.get()) {
    targetPos = wheel->transform()->localPosition();
  }
  Ref<GameView> self(this);
  LambdaFunc exit = [self] {
    if (GameView* view = self.get()) view->StartPlay();
  };
  UIManager::Instance()->Show("TutorialPopup", Options{{"stageNum", _stageNumber},
                                                       {"targetPos", targetPos},
                                                       {"steerButtons", steerButtons},
                                                       {"exit", exit}});
}

void GameView::StartPlay() {
  // The phase must be GP_PLAYING before the refresh at the end of this method, since both the
  // engine sound and the end check depend on it. A stage with no missions therefore ends right
  // there.
  _gP = GamePhase::GP_PLAYING;
  Time::SetTimeScale(1.0f);
  PlaySfx(kStartSound);
  if (!_clockStarted) {
    // The clocks run once per game, even if a popup called its exit twice.
    _clockStarted = true;
    if (_gameMode == GameMode::GM_CHALLENGE) {
      StartCoroutine(GameClock(MetaInfo::challengeTime));
    } else if (_gameMode == GameMode::GM_MULTI) {
      StartCoroutine(GameClock(MetaInfo::multiGameTime));
    } else if (MetaInfo::debugRecord) {
      StartCoroutine(GameClock(MetaInfo::challengeTime));
    }
    if (_gameMode == GameMode::GM_STAGE && MetaInfo::debugShowTimer) StartCoroutine(DebugTimer());
  }
  // Back in sight before the refresh, so the tutorial pointer lands on the controls where
  // they are shown, not where they waited out of sight.
  transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  // The pose is taken once, on the first start, so a repeated call cannot replace it with wherever
  // the bus has driven to. CatchFallenBus puts the bus back here.
  if (PlayerController* player = _player.get(); player != nullptr && !_hasStartPose) {
    _hasStartPose = true;
    _startPosition = player->transform()->position();
    _startRotation = player->transform()->rotation();
  }
  RefreshMission(false, false);
}

// ---- Clocks --------------------------------------------------------------------------

Routine GameView::GameClock(float timeLimit) {
  const double start = Time::timeAsDouble();
  int tick = 0;
  _playTime = timeLimit;
  Refresh();
  // Waiting one tick before the first subtraction keeps the full time limit on display for that
  // tick.
  co_await WaitForTick(start, ++tick, kClockTick);
  while (true) {
    // Zero still counts as time left, because the loop ends only below it. With a limit of 1 and a
    // tick of 0.25, the values are 0.75, 0.5, 0.25, 0 and then -0.25, so the clock stops on the
    // fifth tick.
    _playTime -= kClockTick;
    if (MetaInfo::debugRecord || _gameMode == GameMode::GM_MULTI) {
      RecordTick();
      // A ghost status of 2 or 3 stops the clock early, before this tick is sent, and ends a timed
      // game the same way as running out of time.
      if (_ghostStatus == 2 || _ghostStatus == 3) {
        const bool timed = _gameMode == GameMode::GM_CHALLENGE || _gameMode == GameMode::GM_MULTI;
        if (timed && _gP == GamePhase::GP_PLAYING) RunGameAction(GameAction::GA_GAMECLEAR);
        co_return;
      }
      if (_gameMode == GameMode::GM_MULTI) SendGhostData();
    }
    // Advanced only after recording and sending, so both steps of a tick work with the same frame
    // number.
    _ghostFrame += 1;
    if (_playTime < 0.0f) break;
    Refresh();
    co_await WaitForTick(start, ++tick, kClockTick);
  }
  const bool timed = _gameMode == GameMode::GM_CHALLENGE || _gameMode == GameMode::GM_MULTI;
  // The phase is tested because the game may already have ended through lives or missions while
  // the clock was waiting. A stage game clocked only for debug recording just stops its clock
  // here.
  if (timed && _gP == GamePhase::GP_PLAYING) RunGameAction(GameAction::GA_GAMECLEAR);
}

Routine GameView::DebugTimer() {
  const double start = Time::timeAsDouble();
  int tick = 0;
  _playTime = 0.0f;
  while (true) {
    Refresh();
    co_await WaitForTick(start, ++tick, kClockTick);
    _playTime += kClockTick;
  }
}

void GameView::StartShieldClock(float addTimer) { StartCoroutine(ShieldClock(addTimer)); }

// Only one countdown runs at a time, and _itemTime is the shared total. If 5 s are left and 30 s
// are added, the total becomes 35 s; the first routine keeps counting it down while the second
// refreshes once and ends.
Routine GameView::ShieldClock(float addTimer) {
  const float oldTime = _itemTime;
  _itemTime += addTimer;
  if (oldTime != 0.0f) {
    // Another shield clock is running and now runs the added time down too.
    co_await NextFrame();
    Refresh();
    co_return;
  }
  const double start = Time::timeAsDouble();
  int tick = 0;
  do {
    Refresh();
    co_await WaitForTick(start, ++tick, kShieldTick);
    // Snapped to 1/10000 s so that tenths taken off 30 s land on 20 s, not 19.99998 (the
    // gauge shows whole seconds).
    _itemTime = std::round((_itemTime - kShieldTick) * 10000.0f) / 10000.0f;
  } while (_itemTime > 0.0f);
  // Rounding and the last subtraction can leave a value below zero. It must be exactly 0 here,
  // since the next shield takes any other value as a sign that a countdown is still running.
  _itemTime = 0.0f;
  Refresh();
}

// ---- What the stage reports ----------------------------------------------------------

void GameView::ShowCrash(const glm::vec3& crashPoint, bool shielded, int livesBefore) {
  // A shielded hit does no harm: it jolts the camera half as hard.
  if (auto* follower = FindComponentOn<CameraTraking>("MainCamera")) follower->Shake(shielded ? 0.5f : 1.0f);
  if (PlayerController* player = _player.get()) {
    _crashFeedback.Flash(CrashFeedback::SideOf(player->transform()->InverseTransformPoint(crashPoint)));
  }
  const int livesAfter = LivesLeft();
  if (_gameMode == GameMode::GM_STAGE && livesAfter < livesBefore) _crashFeedback.PopHeart(livesAfter);
}

void GameView::AddCrashCount(const glm::vec3& crashPoint) {
  PlaySfx(kCrashSound);
  RumbleOnCrash();
  const bool shielded = _itemTime > 0.0f;
  const int livesBefore = LivesLeft();
  if (!shielded) {
    _crashCount += 1;
    if (PlayerController* player = _player.get()) {
      if (Rigidbody* body = player->GetComponent<Rigidbody>()) body->SetVelocity({0.0f, 0.0f, 0.0f});
    }
  }
  const CameraControlButton* camera = _btnCameraCon.get();
  const bool cockpit = camera != nullptr && camera->GetCameraType() == 3;
  if (!cockpit && _gameMode == GameMode::GM_STAGE && _crashCount != MetaInfo::stageCrashCountMax && !shielded) {
    if (GameObject* effect = InstantiatePrefab(kCrashParticle, nullptr)) {
      effect->transform()->SetPositionAndRotation(crashPoint, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
  }
  ShowCrash(crashPoint, shielded, livesBefore);
  Refresh();
}

void GameView::GetItem(ItemObject::ItemType type, int itemIndex) {
  switch (type) {
    case ItemObject::ItemType::star:
      PlaySfx(kCoinStarSound);
      _isGetStar = true;
      break;
    case ItemObject::ItemType::life:
      PlaySfx(kLifeSound);
      _crashCount = std::max(0, _crashCount - 1);
      break;
    case ItemObject::ItemType::coin:
      PlaySfx(kCoinStarSound);
      if (_gameMode == GameMode::GM_CHALLENGE) {
        _missionClearCount += 1;
      } else if (_gameMode == GameMode::GM_STAGE) {
        MainManager::Instance()->GetStageCoinItem(_stageNumber, itemIndex);
      }
      // A race map's number is no stage number: its coins pay nothing and must not mark the
      // coins of the numbered stage of the same number as taken.
      break;
  }
  Refresh();
}

void GameView::MarkMission(GameObject* mission) {
  // RefreshMission calls this for every mission each time, so a mission that already has a marker
  // must be skipped or markers would pile up.
  if (mission->transform()->Find(kMarkerName) != nullptr) return;
  ParticleGenerator* marker =
      UIManager::Instance()->SetParticleGenerator(mission->transform(), kMissionMarker, this, Rect{});
  if (marker == nullptr) return;
  Transform* t = marker->transform();
  marker->gameObject()->SetName(kMarkerName);
  t->SetLocalPosition({0.0f, 2.0f, 0.0f});
  t->SetEulerAngles({0.0f, 0.0f, 0.0f});
  // Show the marker at scale 1 whatever the mission's own scale.
  const glm::vec3 world = t->lossyScale();
  // A marker with local scale 1 under a mission of scale 2 reads a world scale of 2 and is set to
  // 0.5, which multiplies back to 1.
  t->SetLocalScale({SafeInverse(world.x), SafeInverse(world.y), SafeInverse(world.z)});
}

void GameView::RefreshMission(bool pIsOnParkingArea, bool clearMission) {
  if (pIsOnParkingArea != _isOnParkingArea) ShowParkedCue(pIsOnParkingArea);
  _isOnParkingArea = pIsOnParkingArea;
  if (clearMission) _isTutorial = false;  // tutorial hints end with the first mission done
  GameObject* missions = _missionObject.get();
  const int count = missions != nullptr ? missions->transform()->childCount() : 0;
  if (_remainMissionCountMax == 0) _remainMissionCountMax = count;
  if (missions != nullptr && (_gameMode == GameMode::GM_STAGE || _gameMode == GameMode::GM_MULTI)) {
    // Missions are done in order: only the first one shows.
    const std::vector<Transform*> children = missions->transform()->children();
    for (size_t i = 0; i < children.size(); ++i) children[i]->gameObject()->SetActive(i == 0);
    for (Transform* child : children) MarkMission(child->gameObject());
  }
  _remainMissionCount = count;
  Refresh();
}

void GameView::ShowParkedCue(bool parked) {
  Image* cue = _imgParkedCue.get();
  if (cue == nullptr) return;
  Transform* t = cue->transform();
  DOKill(t);
  t->SetLocalScale(glm::vec3(1.0f));
  cue->gameObject()->SetActive(parked);
  if (!parked) return;
  PlaySfx(kParkedSound);
  // A beat of about two a second until the gear goes to park or the bus leaves the bay.
  DOScale(t, kParkedCuePulseScale, kParkedCuePulseSeconds).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
}

// ---- Refresh and the end of the game ---------------------------------------------------

int GameView::CrashCountMax() const {
  switch (_gameMode) {
    case GameMode::GM_CHALLENGE: return MetaInfo::challengeCrashCountMax;
    case GameMode::GM_MULTI: return MetaInfo::multiCrashCountMax;
    case GameMode::GM_STAGE: break;
  }
  // Stage games leave the switch to arrive here, and a mode value outside the enumeration would
  // get the same limit.
  return MetaInfo::stageCrashCountMax;
}

// Never negative: with a limit of 3, five crashes still give 0.
int GameView::LivesLeft() const { return std::max(0, CrashCountMax() - _crashCount); }

void GameView::PlayPhaseSounds() {
  AudioManager* audio = AudioManager::Instance();
  if (_gP != GamePhase::GP_GAMEEND) {
    audio->PlayBGM(kMusic, false);
  } else {
    audio->StopBGM(false);
  }
  if (_gP == GamePhase::GP_PLAYING) {
    // Refresh runs on every clock tick, so without this test the engine loop would be started
    // again each time.
    if (!audio->IsPlayingSFX(kEngineLoop)) audio->PlaySFX(kEngineLoop, 0.0f, 0.0f, true);
  } else {
    audio->StopSFX(kEngineLoop);
  }
}

void GameView::CheckGameEnd() {
  // Set-up also refreshes, possibly with no missions counted yet, and this keeps those calls from
  // ending a game that has not begun.
  if (_gP != GamePhase::GP_PLAYING) return;
  // Losing the last life and finishing the last mission both raise the same action, so its handler
  // has to tell them apart from the counts.
  if (LivesLeft() < 1 || _remainMissionCount < 1) RunGameAction(GameAction::GA_GAMECLEAR);
  if (_gameMode == GameMode::GM_CHALLENGE && _playTime < 0.0f) RunGameAction(GameAction::GA_GAMECLEAR);
}

// The end check comes last so that the display already shows the final lives, missions and time
// when the game ends.
void GameView::Refresh() {
  PlayPhaseSounds();
  UpdateDisplay();
  CheckGameEnd();
}

void GameView::CatchFallenBus() {
  constexpr float kFallenDepth = -8.0f;  // metres below the ground: off the edge of the stage
  PlayerController* player = _player.get();
  // Without a recorded start pose there is nowhere to put the bus back, so nothing happens before
  // the first StartPlay.
  if (_gP != GamePhase::GP_PLAYING || player == nullptr || !_hasStartPose) return;
  const glm::vec3 at = player->transform()->position();
  if (at.y > kFallenDepth) return;
  Log::Info("GameView: the bus left the stage at (" + std::to_string(at.x) + ", " + std::to_string(at.z) +
            "); back to the start with a crash");
  // Moving the bus first lifts it above the limit, so the next frame does not count the same fall
  // again.
  player->transform()->SetPositionAndRotation(_startPosition, _startRotation);
  if (Rigidbody* body = player->GetComponent<Rigidbody>()) {
    // Both velocities are cleared here because AddCrashCount clears only the linear one, and not
    // even that under a shield.
    body->SetVelocity({0.0f, 0.0f, 0.0f});
    body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
  }
  AddCrashCount(_startPosition);
}

void GameView::Update() {
  KeepControlsOnScreen();
  CatchFallenBus();
  if (!_missionObject) return;
  if (GameObject* direction = _objDirection.get()) direction->SetActive(false);
}

}  // namespace dm::game
