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

  // The stage build of the game scene (set by the stage module) and the opponent search
  // of a return to the lobby after a race (set by the match module).
  using StageStarter = std::function<void(SceneLoader& loader, GameMode gm, int stage, const Options& option)>;
  static void SetStageStarter(StageStarter starter) { stageStarter_ = std::move(starter); }
  static void SetMultiSearch(std::function<void()> search) { multiSearch_ = std::move(search); }
  bool loading() const { return loading_; }

 private:
  static inline StageStarter stageStarter_;
  static inline std::function<void()> multiSearch_;
  bool loading_ = false;
};

}  // namespace dm::game
