#pragma once
// The pairing screen of a two-player race: the own flag and name against a searching
// opponent, then the opponent's flag and name, and after a short pause the race itself.
// When no real opponent shows up in time it leaves the match and brings a computer
// opponent with a made-up name and flag instead (that race has "isRealMulti" false).
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Image;
class Text;
}  // namespace dm

namespace dm::game {

class MultiMatchPopup : public ViewBase {
  DM_COMPONENT(MultiMatchPopup)

 public:
  static const char* GetViewName() { return "MultiMatchPopup"; }
  static constexpr const char* kFlagFolder = "Sprites/flag/";
  static constexpr const char* kSearchingLabel = "Searching...";

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;
  void OnClickExit();

  bool isWaiting = false;
  int mapIndex = -1;
  std::string name1, nation1, name2, nation2;

 private:
  void Refresh();
  void Exit();
  void StartIdleAnimation();
  Routine WaitTimer(int seconds);
  Routine StartTimer(int seconds);

  Ref<Image> _imgBg, _imgVs;
  Ref<Image> _imgPanel1, _imgFlag1;
  Ref<Text> _lblName1;
  Ref<Image> _imgPanel2, _imgFlag2;
  Ref<Text> _lblName2;
  Ref<Image> _imgSearch;
  Ref<Button> _btnExit;
  Sequence _searchIdle;
  bool searchStartKnown_ = false;
  float searchStartX_ = 0.0f, searchStartY_ = 0.0f;
};

}  // namespace dm::game
