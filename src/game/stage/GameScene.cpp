#include "game/stage/GameScene.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/Prefab.h"
#include "game/objects/ItemObject.h"
#include "game/objects/ObjectUtil.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameView.h"
#include "game/stage/MetaInfo.h"
#include "game/stage/StageMap.h"
#include "game/ui/Language.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/MessagePopupType.h"

namespace dm::game {

namespace {

constexpr const char* kGroupNames[] = {"Object", "Plane", "Player", "MissionObject", "Deco"};
constexpr const char* kLoadingPopup = "LoadingPopup";
constexpr const char* kDecoFolder = "Prefabs/Ingame/Deco/";

// Without a window (tests, tools, the stage check) the build must come out the same on any
// machine: each read of this clock stands for a fixed bit of work (exact in binary, so the
// slices never drift), which makes a slice a fixed number of entries.
double CountedSeconds() {
  static double now = 0.0;
  return now += 1.0 / 1024.0;
}

GameScene::WorkClock g_workClock = &CountedSeconds;

// The group of "GameRoot" named `name`, emptied at once, or a new empty one.
Transform* PrepareGroup(Transform* root, const char* name) {
  Transform* group = root->Find(name);
  if (group == nullptr) return GameObject::Create(name, root)->transform();
  while (group->childCount() > 0) DestroyImmediate(group->GetChild(group->childCount() - 1)->gameObject());
  return group;
}

GroundCell CellOf(const glm::vec3& worldPosition) {
  // Truncation toward zero, as a cast does.
  return {static_cast<std::int32_t>(worldPosition.x), static_cast<std::int32_t>(worldPosition.y),
          static_cast<std::int32_t>(worldPosition.z)};
}

bool IsParkedBus(const std::string& templateName) {
  for (const std::string& bus : MetaInfo::playerCarList) {
    if (bus == templateName) return true;
  }
  return false;
}

// What the player reads when a stage cannot be played, in LANGUAGE order.
constexpr std::array<const char*, kLanguageCount> kStageUnplayable = {
    "스테이지를 불러올 수 없습니다.",            "This stage could not be loaded.",
    "このステージを読み込めませんでした。",      "无法加载此关卡。",
    "無法載入此關卡。",                          "Dieses Level konnte nicht geladen werden.",
    "Impossibile caricare questo livello.",     "No se pudo cargar este nivel.",
    "Impossible de charger ce niveau.",         "Tahap ini tidak dapat dimuat.",
    "Não foi possível carregar esta fase.",     "Không thể tải màn chơi này.",
    "Bu bölüm yüklenemedi.",                    "ไม่สามารถโหลดด่านนี้ได้",
    "Не удалось загрузить этот уровень.",       "यह स्टेज लोड नहीं हो सका।"};

const char* StageUnplayableText() {
  const int language = MainManager::Exists() ? static_cast<int>(MainManager::Instance()->language) : 1;
  return kStageUnplayable[static_cast<std::size_t>(language >= 0 && language < kLanguageCount ? language : 1)];
}

// A map that gives nothing to play (missing, empty, broken, or only arrows) would end the
// stage as cleared at once, or never: the player is told and goes back to the lobby, and
// nothing is recorded.
void RefuseStage(const std::string& mapPath) {
  Log::Warning("Stage " + mapPath + " has no mission to play; back to the lobby");
  const LambdaFunc toLobby = [] {
    SceneLoader::Instance()->SceneLoad(SceneLoader::kMain, 0, GameMode::GM_STAGE, false, Options{});
  };
  UIManager::Instance()->Show("MessagePopup", Options{{"type", MessagePopupType::MP_TYPE_OK},
                                                      {"msg", std::string(StageUnplayableText())},
                                                      {"ok", toLobby}});
}

// A bus model other than the player's; the player's bus number may be out of range in a
// damaged save, in which case any model does.
const std::string& ParkedBusModel(int playerCarIndex) {
  const int count = static_cast<int>(MetaInfo::playerCarList.size());
  int pick = Random::Range(0, count);
  if (playerCarIndex >= 0 && playerCarIndex < count && count > 1) {
    while (pick == playerCarIndex) pick = Random::Range(0, count);
  }
  return MetaInfo::playerCarList[static_cast<std::size_t>(pick)];
}

// Places the decoration plan under "Deco"; returns the number of objects placed.
int PlaceDecoration(Transform* deco, const DecoPlan& plan) {
  int placed = 0;
  for (const DecoPlacement& piece : plan.placements) {
    GameObject* object = InstantiatePrefab(kDecoFolder + piece.templateName, deco);
    if (object == nullptr) continue;
    Transform* t = object->transform();
    t->SetPosition(piece.position);
    if (!piece.keepTemplateRotation) t->SetEulerAngles({0.0f, piece.yAngle, 0.0f});
    ++placed;
  }
  return placed;
}

}  // namespace

void GameScene::Awake() {
  Transform* self = transform();
  while (self->childCount() > 0) DestroyImmediate(self->GetChild(self->childCount() - 1)->gameObject());
}

GameView* GameScene::view() const { return _view.get(); }

double GameScene::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void GameScene::SetWorkClock(WorkClock clock) { g_workClock = clock != nullptr ? clock : &CountedSeconds; }

Routine GameScene::SetStage(GameMode gm, int stageNumber, Options option) {
  // The routine runs on the scene loader; this scene may go away with a quick scene change.
  Ref<GameScene> self(this);
  _stats = BuildStats{};
  // Placement work is timed from each resumption of the routine to the next rest.
  double sliceStart = g_workClock();
  int placedThisFrame = 0;
  const auto endSlice = [&] {
    const double worked = g_workClock() - sliceStart;
    _stats.workSeconds += worked;
    _stats.longestSliceSeconds = std::max(_stats.longestSliceSeconds, worked);
    _stats.mostPerFrame = std::max(_stats.mostPerFrame, placedThisFrame);
    placedThisFrame = 0;
  };
  Time::SetTimeScale(0.0f);
  UIManager* ui = UIManager::Instance();
  ui->Cleanse();

  Options viewOptions = option;
  viewOptions.Set("gameMode", gm);
  viewOptions.Set("stageNumber", stageNumber);
  _view = dynamic_cast<GameView*>(ui->Show(GameView::GetViewName(), viewOptions));
  ui->Show(kLoadingPopup);
  // Making the views can take a slice by itself (their templates load the first time).
  if (g_workClock() - sliceStart >= kWorkSliceSeconds / 2) {
    ++_stats.frames;
    endSlice();
    co_await NextFrame();
    if (!self) co_return;
    sliceStart = g_workClock();
  }

  GameObject* rootObject = GameObject::Find("GameRoot");
  if (rootObject == nullptr) {
    Log::Error("Cannot Find GameRoot!");
    co_return;
  }
  Ref<GameObject> root(rootObject);
  Transform* groups[5] = {};
  for (int i = 0; i < 5; ++i) groups[i] = PrepareGroup(rootObject->transform(), kGroupNames[i]);
  Ref<GameObject> objectGroup(groups[0]->gameObject());
  Ref<GameObject> planeGroup(groups[1]->gameObject());
  Ref<GameObject> playerGroup(groups[2]->gameObject());
  Ref<GameObject> missionGroup(groups[3]->gameObject());
  Ref<GameObject> decoGroup(groups[4]->gameObject());

  // After each entry: go on while this frame's slice of work lasts, else rest a frame so the
  // loading popup keeps moving. Every frame places at least one entry.
  bool rest = false;
  const auto spend = [&] {
    ++placedThisFrame;
    rest = g_workClock() - sliceStart >= kWorkSliceSeconds;
  };
  const auto groupsAlive = [&] {
    return self && root && objectGroup && planeGroup && playerGroup && missionGroup && decoGroup;
  };

  GSE_MainClass mapData;
  const std::string mapPath = StageMapPath(gm, stageNumber);
  if (LoadStageMap(mapPath, mapData)) {
    std::vector<GroundCell> ground;
    const int playerCar = MainManager::Instance()->GetCarIndex();

    // Planes, the bus, the objects, then the missions, each list into its group.
    struct Step {
      const std::vector<GSE_SubClass>* entries;
      const Ref<GameObject>* group;
      const char* listName;
    };
    const Step steps[] = {{&mapData.InGamePlane, &planeGroup, "InGamePlane"},
                          {&mapData.InGamePlayer, &playerGroup, "InGamePlayer"},
                          {&mapData.InGameObject, &objectGroup, "InGameObject"},
                          {&mapData.InGameMissionObject, &missionGroup, "InGameMissionObject"}};
    int coinCounter = 0;
    for (const Step& step : steps) {
      const bool isPlane = step.entries == &mapData.InGamePlane;
      const bool isObject = step.entries == &mapData.InGameObject;
      for (std::size_t i = 0; i < step.entries->size(); ++i) {
        const GSE_SubClass& entry = (*step.entries)[i];
        const std::string templateName = ParseEntryName(entry.Name).templateName;
        // A parked bus shows a random model other than the player's, keeping its name.
        std::string model;
        if (isObject && IsParkedBus(templateName)) model = ParkedBusModel(playerCar);
        GameObject* placed = PlaceStageEntry((*step.group)->transform(), entry, {mapPath, step.listName, i}, model);
        if (placed != nullptr && !model.empty()) {
          objects::GiveBusABody(*placed);
          objects::KeepOutOfTheCockpit(*placed);
        }
        if (placed != nullptr) {
          ++_stats.placed;
          if (isPlane && templateName == "Ground") ground.push_back(CellOf(placed->transform()->position()));
          ItemObject* item = isObject ? placed->GetComponent<ItemObject>() : nullptr;
          if (gm == GameMode::GM_STAGE && item != nullptr && item->type == ItemObject::ItemType::coin) {
            // A coin's number is its order in the map; a coin taken once never shows again.
            item->itemIndex = coinCounter++;
            placed->SetActive(MainManager::Instance()->GetStageCoinIsRemain(stageNumber, item->itemIndex));
          }
        }
        spend();
        if (rest) {
          rest = false;
          ++_stats.frames;
          endSlice();
          co_await NextFrame();
          if (!groupsAlive()) co_return;
          sliceStart = g_workClock();
        }
      }
    }

    // The arrows and the decoration are done in one go, in a frame of their own unless this
    // one still has room.
    if (g_workClock() - sliceStart >= kWorkSliceSeconds / 2) {
      ++_stats.frames;
      endSlice();
      co_await NextFrame();
      if (!groupsAlive()) co_return;
      sliceStart = g_workClock();
    }
    ChainArrows(missionGroup->transform());
    if (gm == GameMode::GM_CHALLENGE) KeepOneMission(missionGroup->transform());

    const DecoPlan plan = PlanGroundDecoration(std::move(ground), [] { return Random::Range(0, 3); });
    _stats.decorations = PlaceDecoration(decoGroup->transform(), plan);
    if (InstantiatePrefab(std::string(kDecoFolder) + "Terrain", decoGroup->transform()) != nullptr) {
      ++_stats.decorations;
    }
  }

  endSlice();
  char work[96] = {};
  std::snprintf(work, sizeof(work), ", %.1f ms of work, at most %.1f ms in a frame", _stats.workSeconds * 1000.0,
                _stats.longestSliceSeconds * 1000.0);
  Log::Info("Stage " + mapPath + " built: " + std::to_string(_stats.placed) + " entries in " +
            std::to_string(_stats.frames + 1) + " frames, " + std::to_string(_stats.decorations) + " decorations" +
            work);
  if (!HasPlayableMission(missionGroup.get() != nullptr ? missionGroup->transform() : nullptr)) {
    ui->Hide(kLoadingPopup, false);
    RefuseStage(mapPath);
    _stats.refused = true;
    _stats.finished = true;
    co_return;
  }
  if (GameView* gameView = _view.get()) {
    gameView->SetChild2();
  } else {
    Log::Error("GameScene: no in-game view to hand the stage to");
  }
  ui->Hide(kLoadingPopup, false);
  _stats.finished = true;
  co_await NextFrame();
}

}  // namespace dm::game
