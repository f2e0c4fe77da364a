#pragma once
// The popup over the in-game view when a play ends: a cleared or failed stage, the end of
// a challenge run, or the end of a race. It shows the outcome (stars, missions, the two
// players), counts the gold up and runs the reward road, where the presents of the reward
// score slide under a bus picture and are paid as they reach it. The in-game view has
// applied every economy rule before it opens the popup; the buttons call back into it.
// Everything here moves on real time: the game's time stands still while it is open.
//
//   GameResultPopup.cpp ...... options, widgets, the layout of each mode, buttons
//   ResultRewardRoad.cpp ..... the star sequences, the reward road and the gold count-up
#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/stage/GameTypes.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class CanvasGroup;
class GridLayoutGroup;
class Image;
class Text;
class Transform;
}  // namespace dm

namespace dm::game {

class GameResultPopup : public ViewBase {
  DM_COMPONENT(GameResultPopup)

 public:
  static const char* GetViewName() { return "GameResultPopup"; }

  // The road: pixels per reward point and its speed in pixels per second.
  static constexpr float kPixelsPerPoint = 5.0f;
  static constexpr float kRoadSpeed = 100.0f;
  // Where the bus picture stands in the item panel, and how high a paid present floats.
  static constexpr float kCarX = -164.0f;
  static constexpr float kPaidRise = 110.0f;
  // Marker templates: the first three children of the item row.
  enum MarkerKind { kGoldMarker = 0, kItemMarker = 1, kChallengeMarker = 2 };

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;
  void OnDestroy() override;

  void Refresh_Gold(int gold, bool isImmidiatly);
  void Refresh_RewardBtns();
  void Refresh_Multi();
  void Refresh_GetReward();
  void PlayAnimation();

  // Button handlers.
  void OnClickExit();
  void OnClickRetry();
  void OnClickNext();
  void OnClickShare(Button* pressed);
  void OnClickVideoReward();

  // The reward road: rewards are (amount, points to reach it) pairs.
  void RewardAnimation(float pixelsPerPoint, int start, int end, float speed, const std::vector<glm::vec2>& rewards);
  // The challenge road's rewards for `mission` (decimal text) and the gold it paid.
  static std::vector<glm::vec2> ChallengeRewards(const std::string& mission, int goldPaid);
  static int ParseInt(const std::string& text);

  // Read access for the bridge and tests.
  GameMode gameMode() const { return _gameMode; }
  bool isWin() const { return _isWin; }
  int continueGold() const { return _continueGold; }
  int continueCount() const { return _continueCount; }
  bool endStage() const { return _endStage; }
  const Tween& roadScroll() const { return tweener_road1; }
  const Tween& roadMove() const { return tweener_road2; }
  const Sequence& starSequence() const { return sequence_star; }
  // The marker copies of the current road, in order (not the templates).
  std::vector<Transform*> Markers() const;
  // The presents paid on this road so far (copies floating up from the bus).
  int paidCount() const { return _paidCount; }

 private:
  void ReadOptions(const Options& options);
  void SetLanguagePictures();
  void LayoutStageWin();
  void LayoutStageLose();
  void LayoutChallenge();
  void LayoutMulti();
  void ShowPanels(bool stageWin, bool stageLose, bool challenge, bool challengeLose, bool multi, bool reward);
  void SetPictures(const char* title, const char* popup, const char* box);
  void SetTitleCaption(int which);
  void PlayStarSequence();
  void ShowPlayer(int panel, const std::string& nation, const std::string& name);
  void StepRoad(float x);
  void PayMarker(Transform* marker);
  void CountUp(Text* label, Tween& tween, int gold);
  Routine CloseLater(float gameSeconds);
  Routine ContinueNextFrame();
  Transform* ItemRow() const;
  bool ReadyToAct() const;

  // Options.
  GameMode _gameMode = GameMode::GM_STAGE;
  bool _isWin = true;
  int _gold = 0;
  int _gold2 = 0;
  int _star = 0;
  int _star2 = 0;
  int _reward = 0;
  int _reward2 = 0;
  std::string _mission;
  int _continueGold = 0;
  int _continueCount = 0;
  bool _isRealMulti = false;
  std::string _name1;
  std::string _nation1;
  std::string _name2;
  std::string _nation2;
  bool _endStage = false;
  LambdaFunc _exitCallback;
  LambdaFunc _retryCallback;
  LambdaFunc _nextCallback;

  // Widgets.
  Ref<Image> _imgBg;
  Ref<GameObject> _pnlRewardBtn;
  Ref<Button> _btnVideoReward;
  Ref<Image> _imgPopup;
  Ref<Image> _imgTitle;
  Ref<Text> _lblTitle;
  Ref<Image> _imgGold;
  Ref<Text> _lblGold;
  Ref<Image> _imgBox;
  Ref<GameObject> _pnlStageWin;
  std::array<Ref<Image>, 3> _imgStar;
  std::array<Ref<Image>, 3> _imgBgStar;
  Ref<Button> _btnShare1;
  Ref<GameObject> _pnlStageLose;
  Ref<Text> _lblMission;
  Ref<GameObject> _pnlChallenge;
  Ref<Text> _lblChallenge;
  Ref<Button> _btnShare2;
  Ref<GameObject> _pnlChallengeLose;
  Ref<Button> _btnShare3;
  Ref<GameObject> _pnlMulti;
  std::array<Ref<Image>, 2> _imgFlag;
  std::array<Ref<Text>, 2> _lblName;
  Ref<Image> _imgReward1;
  Ref<GameObject> _pnlBtns;
  Ref<Button> _btnExit;
  Ref<Button> _btnRetry;
  Ref<Button> _btnContinue;
  Ref<Text> _lblContinue;
  Ref<Image> _imgContinueGold;
  Ref<Image> _imgContinueX;
  Ref<Image> _imgContinueText;
  Ref<Text> _lblContinueText;
  Ref<Button> _btnNext;
  Ref<GameObject> _pnlReward;
  Ref<GridLayoutGroup> _grdRoad;
  Ref<GameObject> _pnlItem;
  Ref<Image> _imgCar;
  Ref<Image> _imgTire1;
  Ref<Image> _imgTire2;

  // Animations.
  Tween tweener_gold;
  Tween tweener_gold2;
  Sequence sequence_star;
  std::array<Sequence, 3> _starSequences;
  Tween tweener_road1;
  Tween tweener_road2;
  Tween _tireTweens[2];
  Tween _rewardBob;
  float _rewardBaseY = 0.0f;
  bool _rewardBaseKnown = false;
  bool _hasRoad = false;
  int _roadStart = 0;
  int _roadEnd = 0;
  std::vector<glm::vec2> _roadRewards;
  int _paidCount = 0;
};

}  // namespace dm::game
