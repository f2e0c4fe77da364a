/*
 * Runs a scene change as a coroutine: sound effects stop, an optional real-time delay passes, the
 * scene loads while time stands still, and the follow-up for the new scene starts last. That
 * follow-up is a stage build for the game scene, or the registered opponent search for the main
 * scene when the options carry "isMulti".
 */
#include "game/ui/SceneLoader.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/stage/GameScene.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/UIManager.h"

namespace dm::game {

void SceneLoader::SceneLoad(const std::string& path, int sceneNumber, GameMode gm, bool delay, const Options& option) {
  AudioManager::Instance()->StopSFXAll();
  StartCoroutine(LoadAsynchronously(path, sceneNumber, gm, delay, option));
}

void SceneLoader::StartStageBuild(GameMode gm, int stageNumber, const Options& option) {
  // The build runs here, on the persistent loader, so a scene change cannot cut it off.
  GameObject* uiRoot = GameObject::Find("UIRoot");
  GameScene* scene = uiRoot != nullptr ? uiRoot->GetComponent<GameScene>() : nullptr;
  if (scene == nullptr) {
    Log::Error("SceneLoader: the game scene has no UIRoot with a GameScene; no stage is built");
    return;
  }
  StartCoroutine(scene->SetStage(gm, stageNumber, option));
}

// Path and options are taken by value because the routine outlives the call that started it.
Routine SceneLoader::LoadAsynchronously(std::string path, int sceneIndex, GameMode gm, bool delay, Options option) {
  loading_ = true;
  if (delay) co_await WaitForSecondsRealtime(MetaInfo::adsFullSceneChangeDelayTime);
  auto op = Runtime::Get().LoadSceneAsync(path);
  UIManager::Instance()->Show("LoadingPopup");
  Time::SetTimeScale(0.0f);
  while (!op->isDone) {
    op->allowSceneActivation = op->progress > 0.8f;
    co_await NextFrame();
  }
  Time::SetTimeScale(1.0f);
  loading_ = false;
  // Must come after the loading loop, since the build looks up UIRoot in the new scene; sceneIndex
  // serves as the stage number.
  if (path == kGame) StartStageBuild(gm, sceneIndex, option);
  if (path == kMain && option.Get<bool>("isMulti", false) && multiSearch_) multiSearch_();
}

}  // namespace dm::game
