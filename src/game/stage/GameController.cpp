/*
 * Makes a stage standing in the scene playable as soon as its component awakes. Awake empties the
 * UI root, optionally turns the stage into map text and back into objects, adds cameras that are
 * absent, and shows the view. The order matters: clearing the UI later would destroy the new view,
 * and the view must start with the bus and missions that the rebuild placed, not with those it
 * destroyed.
 */
#include "game/stage/GameController.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/json/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "game/stage/GameView.h"
#include "game/ui/Options.h"
#include "game/ui/UIManager.h"
#include "game/ui/ViewBase.h"

namespace dm::game {
namespace {

constexpr std::string_view kLaidOutSource = "GameRoot";
// Planes first so that everything stands on the ground; then the bus, the objects and
// the missions, as a stage build does.
constexpr std::array<std::string_view, 4> kPlaceOrder = {"InGamePlane", "InGamePlayer", "InGameObject",
                                                        "InGameMissionObject"};

Transform* ChildNamed(const Transform& parent, std::string_view name) {
  for (Transform* child : parent.children()) {
    if (child->gameObject()->name() == name) return child;
  }
  return nullptr;
}

// Walks a copy, because destroying a child changes the parent's own list. Removal is immediate, so
// ShowGameView, later in the same Awake, finds the rebuilt bus as child 0 of "Player" instead of
// the old one.
void DestroyChildrenNow(Transform& parent) {
  const std::vector<Transform*> children = parent.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyImmediate((*it)->gameObject());
}

}  // namespace

// The mode travels as a plain integer. On reading, a value outside 0 to 2 is logged and the
// current mode stays, so a stored 3 leaves a fresh component at GM_STAGE.
void GameController::Fields(FieldVisitor& visitor) {
  std::int32_t mode = static_cast<std::int32_t>(gameMode);
  visitor.Field("gameMode", mode);
  if (visitor.IsReading()) {
    if (mode >= 0 && mode <= 2) {
      gameMode = static_cast<GameMode>(mode);
    } else {
      Log::Warning("GameController: unknown gameMode " + std::to_string(mode) + "; keeping " +
                   std::to_string(static_cast<int>(gameMode)));
    }
  }
  visitor.Field("refreshObject", refreshObject);
}

void GameController::Awake() {
  ClearUIRoot();
  if (refreshObject) RefreshObject();
  EnsureCameras();
  ShowGameView();
}

void GameController::ClearUIRoot() {
  if (GameObject* uiRoot = GameObject::Find("UIRoot")) DestroyChildrenNow(*uiRoot->transform());
}

GSE_MainClass GameController::RefreshObject() {
  Transform* root = transform();
  // Through the text, so the stage is read back by exactly the rules of a stored map.
  GSE_MainClass map;
  ParseStageMap(StageMapToJson(RecordStage(*root)), kLaidOutSource, map);

  // The record has to be complete before this loop, since it is taken from the tree that is
  // emptied here.
  for (const StageList& list : kStageLists) {
    if (Transform* group = ChildNamed(*root, list.groupName)) DestroyChildrenNow(*group);
  }
  for (const std::string_view listName : kPlaceOrder) {
    for (const StageList& list : kStageLists) {
      if (listName != list.listName) continue;
      Transform* group = ChildNamed(*root, list.groupName);
      // Without its group a list is not placed, yet its entries stay in the returned record.
      if (group == nullptr) break;
      const std::vector<GSE_SubClass>& entries = map.*(list.entries);
      for (std::size_t i = 0; i < entries.size(); ++i) {
        PlaceStageEntry(group, entries[i], StageEntryRef{kLaidOutSource, list.listName, i});
      }
    }
  }
  return map;
}

// Each camera is looked up by name and made only when absent, so one already in the scene keeps
// its own settings.
void GameController::EnsureCameras() {
  if (GameObject::Find("UICamera") == nullptr) {
    GameObject* object = GameObject::Create("UICamera");
    object->transform()->SetPosition(glm::vec3(640.0f, 360.0f, -1000.0f));
    Camera* camera = object->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::Depth;
    camera->cullingMask = Layers::GetMask({"UI"});
    camera->fieldOfView = 39.6f;
    camera->farClipPlane = 1200.0f;
  }
  if (GameObject::Find("MainCamera") == nullptr) {
    GameObject* object = GameObject::Create("MainCamera");
    object->transform()->SetPosition(glm::vec3(-5.46f, 21.65f, 12.5f));
    object->transform()->SetEulerAngles(glm::vec3(60.0f, 0.0f, 0.0f));
    Camera* camera = object->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    // The follow camera lives with the cameras; it is added by name so the harness works
    // in builds and tools that do not register it.
    if (ComponentRegistry::Has("CameraTraking")) {
      object->AddComponent("CameraTraking");
    } else {
      Log::Info("GameController: CameraTraking is not registered; the main camera stays put");
    }
  }
}

// The view is told stage 1 whatever is laid out. SetChild2 comes last, as at the end of
// GameScene::SetStage, because it needs the finished stage; a view that is null or of another type
// only leaves a warning.
void GameController::ShowGameView() {
  Options options;
  options.Set("gameMode", gameMode);
  options.Set("stageNumber", 1);
  _gameView = UIManager::Instance()->Show("GameView", options);
  if (Transform* player = ChildNamed(*transform(), "Player"); player != nullptr && player->childCount() > 0) {
    _playerCar = player->GetChild(0)->gameObject();
  }
  if (Transform* missions = ChildNamed(*transform(), "MissionObject")) _missionObject = missions->gameObject();
  // The stage is laid out: the view takes the bus and the missions and starts play.
  if (auto* view = dynamic_cast<GameView*>(_gameView.get())) {
    view->SetChild2();
  } else {
    Log::Warning("GameController: no in-game view to start the laid-out stage");
  }
}

}  // namespace dm::game
