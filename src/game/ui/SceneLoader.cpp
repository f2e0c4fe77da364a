#include "game/ui/SceneLoader.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/UIManager.h"

namespace dm::game {

void SceneLoader::SceneLoad(const std::string& path, int sceneNumber, GameMode gm, bool delay, const Options& option) {
  AudioManager::Instance()->StopSFXAll();
  StartCoroutine(LoadAsynchronously(path, sceneNumber, gm, delay, option));
}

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
  if (path == kGame && stageStarter_) stageStarter_(*this, gm, sceneIndex, option);
  if (path == kMain && option.Get<bool>("isMulti", false) && multiSearch_) multiSearch_();
}

}  // namespace dm::game
