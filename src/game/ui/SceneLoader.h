#pragma once
// Every change of scene goes through here: the next scene loads in the background behind
// the loading popup with time stopped, and the game scene then gets its stage built. The
// routine runs on this persistent object, so the change it causes does not cut it off.
#include <functional>
#include <string>

#include "engine/core/MonoSingleton.h"
#include "engine/core/Routine.h"
#include "game/stage/GameTypes.h"
#include "game/ui/Options.h"

namespace dm::game {

class SceneLoader : public MonoSingleton<SceneLoader> {
 public:
  static constexpr const char* kIntro = "Scene/Intro";
  static constexpr const char* kMain = "Scene/Main";
  static constexpr const char* kGame = "Scene/Game";

  void SceneLoad(const std::string& path, int sceneNumber, GameMode gm, bool delay, const Options& option = {});
  Routine LoadAsynchronously(std::string path, int sceneIndex, GameMode gm, bool delay, Options option);

  // The opponent search of a return to the lobby after a race (set by the match module).
  static void SetMultiSearch(std::function<void()> search) { multiSearch_ = std::move(search); }
  bool loading() const { return loading_; }
  // Finds "UIRoot" and its GameScene in the game scene and runs its stage build here.
  void StartStageBuild(GameMode gm, int stageNumber, const Options& option);

 private:
  static inline std::function<void()> multiSearch_;
  bool loading_ = false;
};

}  // namespace dm::game
