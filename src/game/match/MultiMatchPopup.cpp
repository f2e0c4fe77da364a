/*
 * Pairs the player with an opponent on screen and then loads the race. Initialize binds the
 * widgets, reads the options and hands over to Refresh, where an empty name2 means still searching
 * and a filled one means the opponent is known. The first case starts WaitTimer, the second
 * StartTimer, which loads the game scene. When the wait runs out, WaitTimer calls Initialize again
 * with a computer opponent, so one popup can pass through both cases. The name, nation and
 * mapIndex fields carry the pairing from one step to the next.
 */
#include "game/match/MultiMatchPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/platform/AdaptManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/popup/PopupWidgets.h"

namespace dm::game {

using popup::Find;

namespace {
// The searching indicator's idle drift: 20 px right and back over 4 s while it bobs 5 px
// up and down twice.
constexpr float kDriftX = 20.0f, kDriftXSeconds = 2.0f;
constexpr float kBobY = 5.0f, kBobOutSeconds = 0.5f, kBobAcrossSeconds = 1.0f;
}  // namespace

// Runs on every Initialize, so also a second time on the same popup when a computer opponent steps
// in. If a panel is not found, its flag and name are looked up from the root instead.
void MultiMatchPopup::SetChild() {
  const Transform* root = transform();
  _imgBg = Find<Image>(root, "imgBg");
  _imgVs = Find<Image>(root, "imgVs");
  _imgPanel1 = Find<Image>(root, "imgPanel1");
  const Transform* panel1 = _imgPanel1 ? _imgPanel1->transform() : root;
  _imgFlag1 = Find<Image>(panel1, "imgFlag1");
  _lblName1 = Find<Text>(panel1, "lblName1");
  _imgPanel2 = Find<Image>(root, "imgPanel2");
  const Transform* panel2 = _imgPanel2 ? _imgPanel2->transform() : root;
  _imgFlag2 = Find<Image>(panel2, "imgFlag2");
  _lblName2 = Find<Text>(panel2, "lblName2");
  _imgSearch = Find<Image>(panel2, "imgSearch");
  _btnExit = Find<Button>(root, "btnExit");
  // The handler holds a Ref and tests it on each click, so a click that finds the popup gone does
  // nothing.
  Ref<MultiMatchPopup> self(this);
  popup::Bind(_btnExit.get(), [self] {
    if (MultiMatchPopup* p = self.get()) p->OnClickExit();
  });
  StartIdleAnimation();
}

void MultiMatchPopup::StartIdleAnimation() {
  Image* search = _imgSearch.get();
  if (search == nullptr) return;
  Transform* t = search->transform();
  // The previous loop has to stop first, or two sequences would move the same transform at once.
  if (_searchIdle.IsActive()) _searchIdle.Kill();
  // Each opening starts from the indicator's place in the template, not from wherever the
  // last opening's drift left it.
  if (!searchStartKnown_) {
    searchStartX_ = t->localPosition().x;
    searchStartY_ = t->localPosition().y;
    searchStartKnown_ = true;
  }
  t->SetLocalPosition({searchStartX_, searchStartY_, t->localPosition().z});
  const float x = searchStartX_, y = searchStartY_;
  _searchIdle = Tweens::Sequence();
  _searchIdle.Append(DOLocalMoveX(t, x + kDriftX, kDriftXSeconds).SetEase(Ease::InOutSine));
  _searchIdle.Append(DOLocalMoveX(t, x, kDriftXSeconds).SetEase(Ease::InOutSine));
  // Each bob lasts 0.5 + 1.0 + 0.5 = 2 s, so the Y moves start at 0, 0.5 and 1.5 s, then at 2, 2.5
  // and 3.5 s. They end at 4 s together with the two X moves, back at the start point, so the
  // restart shows no jump.
  float at = 0.0f;
  for (int bob = 0; bob < 2; ++bob) {
    _searchIdle.Insert(at, DOLocalMoveY(t, y + kBobY, kBobOutSeconds).SetEase(Ease::InOutSine));
    _searchIdle.Insert(at + kBobOutSeconds, DOLocalMoveY(t, y - kBobY, kBobAcrossSeconds).SetEase(Ease::InOutSine));
    _searchIdle.Insert(at + kBobOutSeconds + kBobAcrossSeconds, DOLocalMoveY(t, y, kBobOutSeconds).SetEase(Ease::InOutSine));
    at += 2 * kBobOutSeconds + kBobAcrossSeconds;
  }
  _searchIdle.SetLoops(-1, LoopType::Restart).SetEase(Ease::Linear).SetLink(gameObject());
}

void MultiMatchPopup::Initialize(const Options& options) {
  SetChild();
  options.TryGet("name1", name1);
  options.TryGet("nation1", nation1);
  options.TryGet("name2", name2);
  options.TryGet("nation2", nation2);
  options.TryGet("isWaiting", isWaiting);
  options.TryGet("mapIndex", mapIndex);
  if (name1.empty()) name1 = "ME";
  if (nation1.empty()) nation1 = "kr";
  Refresh();
}

void MultiMatchPopup::Refresh() {
  SetLockButton(false);
  if (Image* flag = _imgFlag1.get()) flag->SetSpritePath(kFlagFolder + nation1);
  if (Text* label = _lblName1.get()) label->text = name1;
  if (!name2.empty()) {
    popup::SetActive(_imgSearch.get(), false);
    if (Image* flag = _imgFlag2.get()) flag->SetSpritePath(kFlagFolder + nation2);
    if (Text* label = _lblName2.get()) label->text = name2;
    // With the opponent known there is no way back: the exit button goes and the buttons are
    // locked until the race loads.
    popup::SetActive(_btnExit.get(), false);
    SetLockButton(true);
    StartCoroutine(StartTimer(static_cast<int>(MetaInfo::multiStartTime)));
    return;
  }
  popup::SetActive(_imgSearch.get(), true);
  if (Image* flag = _imgFlag2.get()) flag->SetSpritePath(std::string(kFlagFolder) + "none");
  if (Text* label = _lblName2.get()) label->text = kSearchingLabel;
  StartCoroutine(WaitTimer(static_cast<int>(MetaInfo::multiWaitTime)));
  popup::SetActive(_btnExit.get(), true);
}

Routine MultiMatchPopup::WaitTimer(int seconds) {
  co_await WaitForSeconds(static_cast<float>(seconds));
  // Checked after the wait, because the opponent may have been filled in meanwhile; without this a
  // computer opponent would replace them.
  if (!name2.empty() || isWaiting) co_return;
  // Nobody came: leave the match and race a computer opponent instead.
  AdaptManager::Instance()->SendGameExit();
  MainManager* main = MainManager::Instance();
  Initialize(Options{}
                 .Set("name1", name1)
                 .Set("nation1", nation1)
                 .Set("name2", main->GetMultiFakeName())
                 .Set("nation2", main->GetMultiFakeNation()));
}

Routine MultiMatchPopup::StartTimer(int seconds) {
  co_await WaitForSeconds(static_cast<float>(seconds));
  Options race;
  race.Set("name1", name1).Set("nation1", nation1).Set("name2", name2).Set("nation2", nation2);
  // A mapIndex of -1 means no map was given. For example, 17 loads stage 17 with isRealMulti true,
  // while -1 takes the stage from MainManager with isRealMulti false.
  race.Set("isRealMulti", mapIndex != -1);
  const int stage = mapIndex != -1 ? mapIndex : MainManager::Instance()->GetMultiStage();
  SceneLoader::Instance()->SceneLoad(SceneLoader::kGame, stage, GameMode::GM_MULTI, false, race);
}

void MultiMatchPopup::OnClickExit() {
  if (!CanHandle()) return;
  MyUtils::PlayClickAction(popup::TransformOf(_btnExit.get()));
  Log::Info("OnClickExit");
  Exit();
}

void MultiMatchPopup::BackKeyAction() {
  if (!CanHandle()) return;
  Exit();
}

// Shared by the exit button and the back key, both of which pass CanHandle first.
void MultiMatchPopup::Exit() {
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  AdaptManager::Instance()->SendGameExit();
  UIManager::Instance()->Hide(GetViewName(), true);
}

}  // namespace dm::game
