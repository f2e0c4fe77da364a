/*
 * Sets up the popup shown when a play ends and reacts to its buttons. Initialize drives the
 * opening in a fixed order: read the options, look up the widgets, put in the language's pictures,
 * run the layout for the mode, then start the animations. The layouts leave their results in
 * shared fields, above all the road fields (_hasRoad, _roadStart, _roadEnd, _roadRewards), so they
 * have to run before PlayAnimation. Exit, retry and next report back through callbacks received
 * with the options, while a rematch goes out through AdaptManager. Widget pointers are checked for
 * null before use, so a missing widget is skipped.
 */
#include "game/ui/screens/result/GameResultPopup.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/SupportKit.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/result/ResultCaptions.h"
#include "game/ui/screens/result/ResultWidgets.h"

namespace dm::game {

using result::FindObject;
using result::FindWidget;
using result::SetActive;
using result::SetLocalPosition;

namespace {

constexpr const char* kEngineSound = "Sounds/SFX/Sn1";
constexpr const char* kWinSound = "Sounds/SFX/Sn18";
constexpr const char* kLoseSound = "Sounds/SFX/Sn19";
constexpr glm::vec3 kExitPosition{313.0f, 418.0f, 0.0f};
// The exit button moves right by half of the extra panel width in a race: (880 - 700) / 2 = 90,
// and 313 + 90 = 403. Change these positions together with the two popup sizes below.
constexpr glm::vec3 kExitPositionMulti{403.0f, 418.0f, 0.0f};
// The panel picture is wider in a race, where the two players' cards stand side by side.
constexpr glm::vec2 kPopupSize{700.0f, 440.0f};
constexpr glm::vec2 kPopupSizeMulti{880.0f, 440.0f};

void PlaySound(const char* clip) { AudioManager::Instance()->PlaySFX(clip, 0, 0, false); }

// With nativeSize the widget takes the size of its new sprite, as the titles and captions do. The
// panel pictures pass false, because Initialize has already given the popup picture its size for
// the mode and a native size would undo that.
void SetSprite(Image* image, const std::string& path, bool nativeSize) {
  if (image == nullptr) return;
  image->SetSpritePath(path);
  if (nativeSize) image->SetNativeSize();
}

// Connects a button to a handler that receives the popup and the pressed button. The listener
// holds Refs and looks the popup up again at each click, so the handler is skipped when the Ref no
// longer yields one.
template <class T>
void BindButton(Button* button, GameResultPopup* popup, T handler) {
  if (button == nullptr) return;
  Ref<GameResultPopup> self(popup);
  button->onClick.SetListener([self, handler, button = Ref<Button>(button)] {
    if (GameResultPopup* p = self.get()) handler(*p, button.get());
  });
}

}  // namespace

// Accepts a text only when the whole of it is one decimal int, and gives 0 otherwise. "12" gives
// 12 and "-3" gives -3, but "", "12a", " 5", "+5" and a number too large for int give 0, so a
// caller cannot tell a bad text from a real zero.
int GameResultPopup::ParseInt(const std::string& text) {
  int value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return 0;
  return value;
}

// ---- Opening --------------------------------------------------------------------------

void GameResultPopup::ReadOptions(const Options& options) {
  options.TryGet("mode", _gameMode);
  options.TryGet("win", _isWin);
  options.TryGet("gold", _gold);
  options.TryGet("gold2", _gold2);
  options.TryGet("star", _star);
  options.TryGet("star2", _star2);
  options.TryGet("reward", _reward);
  options.TryGet("reward2", _reward2);
  options.TryGet("mission", _mission);
  options.TryGet("continueGold", _continueGold);
  options.TryGet("continueCount", _continueCount);
  options.TryGet("isRealMulti", _isRealMulti);
  options.TryGet("name1", _name1);
  options.TryGet("nation1", _nation1);
  options.TryGet("name2", _name2);
  options.TryGet("nation2", _nation2);
  options.TryGet("endstage", _endStage);
  options.TryGet("exit", _exitCallback);
  options.TryGet("retry", _retryCallback);
  options.TryGet("next", _nextCallback);
  // Stars are pictures 0 to 2.
  _star = std::clamp(_star, 0, 3);
  // LayoutStageWin shows the star pictures whose index is below _star2, so 2 shows pictures 0 and
  // 1, and 3 shows the whole row.
  _star2 = std::clamp(_star2, 0, 3);
}

// The paths must match the names in the popup's object tree; renaming an object there means
// changing its path here. Initialize calls this before any layout, since the layouts work on the
// references found here.
void GameResultPopup::SetChild() {
  const Transform* root = transform();
  _imgBg = FindWidget<Image>(root, "imgBg");
  _pnlRewardBtn = FindObject(root, "pnlRewardBtn");
  _btnVideoReward = FindWidget<Button>(root, "pnlRewardBtn/btnVideoReward");
  _imgPopup = FindWidget<Image>(root, "imgPopup");
  _imgTitle = FindWidget<Image>(root, "imgPopup/imgTitle");
  _lblTitle = FindWidget<Text>(root, "imgPopup/imgTitle/lblTitle");
  _imgGold = FindWidget<Image>(root, "imgPopup/imgGold");
  _lblGold = FindWidget<Text>(root, "imgPopup/imgGold/lblGold");
  _imgBox = FindWidget<Image>(root, "imgPopup/imgBox");
  _pnlStageWin = FindObject(root, "pnlStage_Win");
  // The objects are numbered from 1 and the arrays from 0: _imgStar[0] is pnlStage_Win/imgStar1.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    _imgStar[i] = FindWidget<Image>(root, "pnlStage_Win/imgStar" + n);
    _imgBgStar[i] = FindWidget<Image>(root, "pnlStage_Win/imgBgStar" + n);
  }
  _btnShare1 = FindWidget<Button>(root, "pnlStage_Win/btnShare1");
  _pnlStageLose = FindObject(root, "pnlStage_Lose");
  _lblMission = FindWidget<Text>(root, "pnlStage_Lose/lblMission");
  _pnlChallenge = FindObject(root, "pnlChallenge");
  _lblChallenge = FindWidget<Text>(root, "pnlChallenge/lblChallenge");
  _btnShare2 = FindWidget<Button>(root, "pnlChallenge/btnShare2");
  _pnlChallengeLose = FindObject(root, "pnlChallenge_Lose");
  _btnShare3 = FindWidget<Button>(root, "pnlChallenge_Lose/btnShare3");
  _pnlMulti = FindObject(root, "pnlMulti");
  // Both the panel and the widget inside it carry the number, so index 1 gives
  // pnlMulti/imgPanel2/imgFlag2.
  for (int i = 0; i < 2; ++i) {
    const std::string panel = "pnlMulti/imgPanel" + std::to_string(i + 1) + "/";
    _imgFlag[i] = FindWidget<Image>(root, panel + "imgFlag" + std::to_string(i + 1));
    _lblName[i] = FindWidget<Text>(root, panel + "lblName" + std::to_string(i + 1));
  }
  _imgReward1 = FindWidget<Image>(root, "pnlMulti/imgPanel1/imgReward1");
  _pnlBtns = FindObject(root, "pnlBtns");
  _btnExit = FindWidget<Button>(root, "pnlBtns/btnExit");
  _btnRetry = FindWidget<Button>(root, "pnlBtns/btnRetry");
  _btnContinue = FindWidget<Button>(root, "pnlBtns/btnContinue");
  _lblContinue = FindWidget<Text>(root, "pnlBtns/btnContinue/lblContinue");
  _imgContinueGold = FindWidget<Image>(root, "pnlBtns/btnContinue/imgContinueGold");
  _imgContinueX = FindWidget<Image>(root, "pnlBtns/btnContinue/imgContinueX");
  _imgContinueText = FindWidget<Image>(root, "pnlBtns/btnContinue/imgContinueText");
  _lblContinueText = FindWidget<Text>(root, "pnlBtns/btnContinue/imgContinueText/lblContinueText");
  _btnNext = FindWidget<Button>(root, "pnlBtns/btnNext");
  _pnlReward = FindObject(root, "pnlReward");
  _grdRoad = FindWidget<GridLayoutGroup>(root, "pnlReward/grdRoad");
  _pnlItem = FindObject(root, "pnlReward/pnlItem");
  _imgCar = FindWidget<Image>(root, "pnlReward/imgCar");
  _imgTire1 = FindWidget<Image>(root, "pnlReward/imgTire1");
  _imgTire2 = FindWidget<Image>(root, "pnlReward/imgTire2");
  // The resting height is taken once, on the first lookup. LayoutMulti later moves this picture up
  // and down, so reading the height again could pick up a point in mid-swing and shift the base a
  // little with each opening.
  if (Image* reward = _imgReward1.get(); reward != nullptr && !_rewardBaseKnown) {
    _rewardBaseY = reward->transform()->localPosition().y;
    _rewardBaseKnown = true;
  }

  BindButton(_btnExit.get(), this, [](GameResultPopup& p, Button*) { p.OnClickExit(); });
  BindButton(_btnVideoReward.get(), this, [](GameResultPopup& p, Button*) { p.OnClickVideoReward(); });
  // The three share buttons use one handler, which is why it is passed the button that was
  // pressed.
  for (Button* share : {_btnShare1.get(), _btnShare2.get(), _btnShare3.get()}) {
    BindButton(share, this, [](GameResultPopup& p, Button* b) { p.OnClickShare(b); });
  }
  BindButton(_btnRetry.get(), this, [](GameResultPopup& p, Button*) { p.OnClickRetry(); });
  BindButton(_btnContinue.get(), this, [](GameResultPopup& p, Button*) { p.OnClickNext(); });
  BindButton(_btnNext.get(), this, [](GameResultPopup& p, Button*) { p.OnClickNext(); });
}

// The options come first because SetLanguagePictures already needs the continue price and count.
// The language pictures in turn come before the layouts, since LayoutStageLose replaces the
// continue badge's caption with its own.
void GameResultPopup::Initialize(const Options& options) {
  ReadOptions(options);
  SetChild();
  SetLanguagePictures();

  MainManager::Instance()->adsVideoReady1 = true;
  AudioManager* audio = AudioManager::Instance();
  if (audio->IsPlayingSFX(kEngineSound)) audio->StopSFX(kEngineSound);

  // Cleared for each opening. A cleared stage and a won challenge set it again; the other layouts
  // leave it false, so a road from an earlier opening is not taken up again.
  _hasRoad = false;
  if (RectTransform* popup = _imgPopup.get() != nullptr ? _imgPopup->rectTransform() : nullptr) {
    // Set before the layouts, which change the picture on this widget but not its size.
    popup->SetSizeDelta(_gameMode == GameMode::GM_MULTI ? kPopupSizeMulti : kPopupSize);
  }
  // A race may have left the button disabled, so it starts enabled here. LayoutMulti then calls
  // Refresh_Multi, which can turn it off again, so this line must stay ahead of the layouts.
  if (Button* retry = _btnRetry.get()) retry->SetInteractable(true);
  if (Transform* label = _btnRetry.get() != nullptr ? _btnRetry->transform()->Find("lblRetry") : nullptr) {
    if (Text* text = label->gameObject()->GetComponent<Text>()) {
      text->text = result::CaptionText(MainManager::Instance()->language, _gameMode == GameMode::GM_MULTI
                                                                              ? result::Caption::Rematch
                                                                              : result::Caption::Retry);
    }
  }
  switch (_gameMode) {
    case GameMode::GM_STAGE:
      if (_isWin) {
        LayoutStageWin();
      } else {
        LayoutStageLose();
      }
      break;
    case GameMode::GM_CHALLENGE: LayoutChallenge(); break;
    case GameMode::GM_MULTI: LayoutMulti(); break;
  }
  PlayAnimation();
  // Comes after PlayAnimation because it asks whether the star and road animations are playing.
  // Called earlier, it would not see those that PlayAnimation starts.
  Refresh_RewardBtns();
}

// Picks the pictures and captions that depend on the language or on the kind of continue. It reads
// _continueGold and _continueCount, so the options must have been read.
void GameResultPopup::SetLanguagePictures() {
  const LANGUAGE language = MainManager::Instance()->language;
  if (Image* caption = _imgContinueText.get()) {
    // Korean and Japanese have a picture of their own; other languages share the one without a
    // suffix. The Japanese picture also has its own place on the button.
    const char* suffix = language == LANGUAGE::KO ? "_kr" : language == LANGUAGE::JA ? "_jp" : "";
    SetSprite(caption, std::string("Sprites/01_ingame/result/btn_result_continue_text") + suffix, true);
    caption->transform()->SetLocalPosition(language == LANGUAGE::JA ? glm::vec3(-137.0f, 4.0f, 0.0f)
                                                                    : glm::vec3(81.0f, 45.0f, 0.0f));
  }
  if (Text* text = _lblContinueText.get()) text->text = result::CaptionText(language, result::Caption::Continue);
  if (Image* video = _btnVideoReward.get() != nullptr ? _btnVideoReward->gameObject()->GetComponent<Image>() : nullptr) {
    // The language's number is used as an index into the suffix list. A number outside the list
    // falls back to entry 1, so the list needs at least two entries.
    const int index = static_cast<int>(language);
    const std::string& suffix =
        index >= 0 && index < static_cast<int>(MetaInfo::languageStrList.size()) ? MetaInfo::languageStrList[index]
                                                                                 : MetaInfo::languageStrList[1];
    // This is the same test that Refresh_GetReward makes, written there the other way round. Keep
    // the two in step, or the picture would promise something other than what the video does.
    const bool paidContinueOnOffer = _continueGold != 0 && _continueCount == 0;
    SetSprite(video,
              (paidContinueOnOffer ? "Sprites/02_common/ad_continue/ad_continue_" : "Sprites/02_common/ad_reward/ad_reward_") +
                  suffix,
              true);
  }
}

// Sets all six panels on each call, so a layout cannot leave one showing from an earlier opening.
void GameResultPopup::ShowPanels(bool stageWin, bool stageLose, bool challenge, bool challengeLose, bool multi,
                                 bool reward) {
  SetActive(_pnlStageWin.get(), stageWin);
  SetActive(_pnlStageLose.get(), stageLose);
  SetActive(_pnlChallenge.get(), challenge);
  SetActive(_pnlChallengeLose.get(), challengeLose);
  SetActive(_pnlMulti.get(), multi);
  SetActive(_pnlReward.get(), reward);
}

// A null title keeps the title picture as it is. LayoutChallenge relies on this: it sets one title
// for both outcomes and then changes just the popup and the board.
void GameResultPopup::SetPictures(const char* title, const char* popup, const char* box) {
  if (title != nullptr) SetSprite(_imgTitle.get(), title, true);
  SetSprite(_imgPopup.get(), popup, false);
  SetSprite(_imgBox.get(), box, false);
}

// The number is an index into kCaptions and must be 0 (clear), 1 (fail) or 2 (result).
void GameResultPopup::SetTitleCaption(int which) {
  static constexpr result::Caption kCaptions[] = {result::Caption::StageClear, result::Caption::StageFail,
                                                  result::Caption::Result};
  if (Text* title = _lblTitle.get()) title->text = result::CaptionText(MainManager::Instance()->language, kCaptions[which]);
}

// Prepares the popup for a cleared stage: the stars as they stand before their animation, and a
// reward road from _reward to _reward2 points. Gold starts at the old amount, _gold.
void GameResultPopup::LayoutStageWin() {
  SetPictures("Sprites/01_ingame/result/result_text_clear", "Sprites/02_common/popup", "Sprites/02_common/popup_board");
  SetTitleCaption(0);
  SetActive(_imgTitle.get(), true);
  SetActive(_imgGold.get(), true);
  SetActive(_imgBox.get(), true);
  ShowPanels(true, false, false, false, false, true);
  SetActive(_btnContinue.get(), false);
  SetActive(_btnNext.get(), !_endStage);
  // On the last stage there is no next button, so retry moves to the middle (x = 0). Otherwise it
  // stands at -196 to leave room for next.
  SetLocalPosition(_btnRetry.get(), {_endStage ? 0.0f : -196.0f, 0.0f, 0.0f});
  SetLocalPosition(_btnExit.get(), kExitPosition);
  PlaySound(kWinSound);

  // Stars below the best so far are simply there; the ones this play adds are animated in
  // PlayAnimation; those beyond this play's stars are hidden.
  for (int i = 0; i < 3; ++i) {
    // Kill comes before the reset below; a sequence still running from an earlier opening would
    // otherwise go on changing the star's scale and alpha.
    _starSequences[i].Kill();
    Image* star = _imgStar[i].get();
    if (star == nullptr) continue;
    star->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    result::SetAlpha(star, 1.0f);
    star->gameObject()->SetActive(i < _star2);
  }

  _roadRewards = MetaInfo::RewardItemList;
  // The reward list is laid down twice in a row, so a score that runs past the end of the first
  // round still finds presents ahead of it.
  _roadRewards.insert(_roadRewards.end(), MetaInfo::RewardItemList.begin(), MetaInfo::RewardItemList.end());
  _roadStart = _reward;
  _roadEnd = _reward2;
  _hasRoad = true;
  Refresh_Gold(_gold, true);
}

// Prepares the popup for a failed stage, with the continue button in place of next and no reward
// road. The gold shown is the user's current amount, not the one from the options.
void GameResultPopup::LayoutStageLose() {
  SetPictures("Sprites/01_ingame/result/result_text_fail", "Sprites/02_common/popup_fail",
              "Sprites/02_common/popup_board_fail");
  SetTitleCaption(1);
  SetActive(_imgTitle.get(), true);
  SetActive(_imgGold.get(), true);
  SetActive(_imgBox.get(), true);
  ShowPanels(false, true, false, false, false, false);
  SetActive(_btnContinue.get(), true);
  SetActive(_btnNext.get(), false);
  SetLocalPosition(_btnExit.get(), kExitPosition);
  PlaySound(kLoseSound);

  // A price of 0 means the continue is free. The button then shows the X picture and the number
  // GetFreeContinue returns for _continueCount; with a price of 100 it shows the gold picture and
  // "100".
  const bool free = _continueGold == 0;
  SetActive(_imgContinueGold.get(), !free);
  SetActive(_imgContinueX.get(), free);
  if (Text* label = _lblContinue.get()) {
    label->text = std::to_string(free ? MainManager::Instance()->GetFreeContinue(_continueCount) : _continueGold);
  }
  // "×5" alone does not say what the five are: the badge says they are free continues left.
  if (Text* badge = _lblContinueText.get()) {
    // Overwrites the plain caption that SetLanguagePictures put here, so it depends on running
    // after it.
    badge->text = result::CaptionText(MainManager::Instance()->language,
                                      free ? result::Caption::FreeContinue : result::Caption::Continue);
  }
  if (Text* mission = _lblMission.get()) mission->text = _mission;
  Refresh_Gold(MainManager::Instance()->GetUserGold(), true);
}

std::vector<glm::vec2> GameResultPopup::ChallengeRewards(const std::string& mission, int goldPaid) {
  const int m = std::max(0, ParseInt(mission));
  // The road pays for at most five missions and always carries five further entries, so it does
  // not look empty past its end. For "3" there are 3 + 5 = 8 entries, for "9" there are 5 + 5 =
  // 10, and for "0" or unreadable text there are 5.
  const int n = std::min(m, 5);
  std::vector<glm::vec2> rewards;
  for (int i = 0; i < n + 5; ++i) {
    int amount = m / 5;
    if (i == 4) amount += goldPaid % 5;
    rewards.emplace_back(static_cast<float>(amount), 20.0f);
  }
  return rewards;
}

// Prepares the popup for the end of a challenge run. Both outcomes share the title and the centred
// retry button; the panels, the pictures and the road depend on _isWin.
void GameResultPopup::LayoutChallenge() {
  SetSprite(_imgTitle.get(), "Sprites/01_ingame/result/result_text_result", true);
  SetTitleCaption(2);
  SetActive(_imgTitle.get(), true);
  SetActive(_imgGold.get(), true);
  SetActive(_imgBox.get(), true);
  SetActive(_btnNext.get(), false);
  SetActive(_btnContinue.get(), false);
  SetLocalPosition(_btnRetry.get(), {0.0f, 0.0f, 0.0f});
  if (Text* label = _lblChallenge.get()) label->text = "0";
  PlaySound(kWinSound);
  SetLocalPosition(_btnExit.get(), kExitPosition);
  if (_isWin) {
    ShowPanels(false, false, true, false, false, true);
    SetPictures(nullptr, "Sprites/02_common/popup", "Sprites/02_common/popup_board");
    const int m = std::max(0, ParseInt(_mission));
    // The gold this run paid is the amount after it minus the amount before it: with _gold at 500
    // and _gold2 at 530 it is 30.
    _roadRewards = ChallengeRewards(_mission, _gold2 - _gold);
    _roadStart = 0;
    // Each entry from ChallengeRewards is 20 points long and at most five count. Three missions
    // end the road at 60, and five or more end it at 100. The 20 and the 5 must match the values
    // in ChallengeRewards.
    _roadEnd = std::min(m, 5) * 20;
    _hasRoad = true;
  } else {
    ShowPanels(false, false, false, true, false, false);
    SetPictures(nullptr, "Sprites/02_common/popup_fail", "Sprites/02_common/popup_board_fail");
  }
  Refresh_Gold(_gold, true);
}

// An empty nation, or one without a flag sprite, gets the "none" flag. The empty case is tested
// first because the path would then be just the folder.
void GameResultPopup::ShowPlayer(int panel, const std::string& nation, const std::string& name) {
  if (Image* flag = _imgFlag[panel].get()) {
    const std::string path = "Sprites/flag/" + nation;
    flag->SetSpritePath(!nation.empty() && Resources::Exists<Sprite>(path) ? path : "Sprites/flag/none");
  }
  if (Text* label = _lblName[panel].get()) label->text = name;
}

// Prepares the popup for a race: the players' cards replace the title, gold and board, and there
// is neither a next nor a continue button.
void GameResultPopup::LayoutMulti() {
  SetActive(_imgTitle.get(), false);
  SetActive(_imgGold.get(), false);
  SetActive(_imgBox.get(), false);
  ShowPanels(false, false, false, false, true, false);
  SetActive(_btnNext.get(), false);
  SetActive(_btnContinue.get(), false);
  SetLocalPosition(_btnRetry.get(), {0.0f, 0.0f, 0.0f});
  SetLocalPosition(_btnExit.get(), kExitPositionMulti);
  Refresh_Multi();

  // The previous bob is stopped before the picture is put back at its resting height; a running
  // one would move it away again.
  _rewardBob.Kill();
  if (Image* reward = _imgReward1.get()) {
    Transform* t = reward->transform();
    const glm::vec3 p = t->localPosition();
    t->SetLocalPosition({p.x, _rewardBaseY, p.z});
    reward->gameObject()->SetActive(_isWin);
    if (_isWin) {
      // Swings between the base height and 10 above it, one second each way, without end.
      // SetUpdate(true) makes it run on real time, which it needs because the game's time stands
      // still under the popup.
      _rewardBob = DOLocalMoveY(t, _rewardBaseY + 10.0f, 1.0f)
                       .SetEase(Ease::InOutSine)
                       .SetLoops(-1, LoopType::Yoyo)
                       .SetUpdate(true);
    }
  }
  // The winner always stands in panel 1.
  if (_isWin) {
    // _isWin tells whether the player with _name1 won. That player's card goes first after a win
    // and second after a loss, which also keeps the reward picture in panel 1 for that player's
    // win.
    PlaySound(kWinSound);
    ShowPlayer(0, _nation1, _name1);
    ShowPlayer(1, _nation2, _name2);
  } else {
    PlaySound(kLoseSound);
    ShowPlayer(0, _nation2, _name2);
    ShowPlayer(1, _nation1, _name1);
  }
}

// ---- State of the buttons ---------------------------------------------------------------

void GameResultPopup::Refresh_RewardBtns() {
  if (_gameMode == GameMode::GM_MULTI) {
    SetActive(_pnlRewardBtn.get(), false);
    return;
  }
  // The reward buttons stay hidden while the stars or the road are moving. This is a snapshot, so
  // the method has to be called again once the animations have ended.
  const bool animating = sequence_star.IsPlaying() || tweener_road1.IsPlaying() || tweener_road2.IsPlaying();
  SetActive(_pnlRewardBtn.get(), !animating);
  SetActive(_btnVideoReward.get(), false);
}

// Rematch can be pressed in a real two-player race while this player has not asked yet and the
// other is still connected. Call it again whenever one of these flags changes; outside races it
// does nothing.
void GameResultPopup::Refresh_Multi() {
  if (_gameMode != GameMode::GM_MULTI) return;
  const MainManager* main = MainManager::Instance();
  if (Button* retry = _btnRetry.get()) {
    retry->SetInteractable(_isRealMulti && !main->multiMyRematch && !main->multiEnemyDisconnect);
  }
}

// Settles a finished reward video. Normally it just refreshes the gold and the buttons; when a
// first, paid continue is on offer, it trades the video's gold for the price and continues the
// play.
void GameResultPopup::Refresh_GetReward() {
  MainManager* main = MainManager::Instance();
  if (_continueGold == 0 || _continueCount != 0) {
    Refresh_Gold(main->GetUserGold(), true);
    Refresh_RewardBtns();
    return;
  }
  // The video paid for the continue on offer: its gold becomes that continue's price.
  main->AddGold(-MetaInfo::adsVideoGold);
  const auto& prices = MetaInfo::ContinueGoldList;
  // The early return above lets just a _continueCount of 0 through, so this adds the first price.
  // If the video is worth 30 and that price is 100, the two calls add 70 in total. The range check
  // covers an empty price list.
  if (_continueCount >= 0 && _continueCount < static_cast<int>(prices.size())) main->AddGold(prices[_continueCount]);
  StartCoroutine(ContinueNextFrame());
}

// The popup is hidden and the play continued one frame later, after Refresh_GetReward has
// returned. The callback is copied before Hide, so calling it does not depend on the popup still
// being there.
Routine GameResultPopup::ContinueNextFrame() {
  co_await NextFrame();
  LambdaFunc next = _nextCallback;
  UIManager::Instance()->Hide(GetViewName(), false);
  if (next) next();
}

// ---- Buttons ----------------------------------------------------------------------------

bool GameResultPopup::ReadyToAct() const { return CanHandle(); }

void GameResultPopup::OnClickExit() {
  // Asked before anything else, so a refused click makes no sound and runs no callback. The other
  // click handlers begin the same way.
  if (!ReadyToAct()) return;
  Log::Info("OnClickExit");
  if (Button* button = _btnExit.get()) MyUtils::PlayClickAction(button->transform());
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  // The mode and the callback are copied because Hide may end the popup's life; nothing after it
  // reads a member. In a race the exit message goes out last, after the callback has run.
  const GameMode mode = _gameMode;
  LambdaFunc exit = _exitCallback;
  UIManager::Instance()->Hide(GetViewName(), false);
  if (exit) exit();
  if (mode == GameMode::GM_MULTI) AdaptManager::Instance()->SendGameExit();
}

// In a race this asks for a rematch and leaves the popup open. In the other modes it hides the
// popup and runs the retry callback.
void GameResultPopup::OnClickRetry() {
  if (!ReadyToAct()) return;
  Log::Info("OnClickRetry");
  if (Button* button = _btnRetry.get()) MyUtils::PlayClickAction(button->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  if (_gameMode == GameMode::GM_MULTI) {
    MainManager* main = MainManager::Instance();
    // The flag is set before Refresh_Multi, which reads it and disables the button, so the request
    // is not sent twice.
    main->multiMyRematch = true;
    Refresh_Multi();
    AdaptManager* bridge = AdaptManager::Instance();
    bridge->SendGameRematch();
    // Starts the rematch when the other player has already asked. If this player is the first to
    // press, multiEnemyRematch is still false and just the request goes out.
    if (main->multiMyRematch && main->multiEnemyRematch) bridge->SendGameStartRematch();
    return;
  }
  LambdaFunc retry = _retryCallback;
  UIManager::Instance()->Hide(GetViewName(), false);
  if (retry) retry();
}

// Serves both the next and the continue button. Unlike exit and retry it does not hide the popup
// first: the callback runs while the popup is still open, and CloseLater hides it.
void GameResultPopup::OnClickNext() {
  if (!ReadyToAct()) return;
  Log::Info("OnClickNext");
  if (Button* button = _btnNext.get()) MyUtils::PlayClickAction(button->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  // Game time: the popup goes once a continued play runs again, or with the scene.
  StartCoroutine(CloseLater(0.1f));
  LambdaFunc next = _nextCallback;
  if (next) next();
}

// Waits in game time, not in real time as the bob does, so the wait does not run out while the
// game stands still.
Routine GameResultPopup::CloseLater(float gameSeconds) {
  co_await WaitForSeconds(gameSeconds);
  UIManager::Instance()->Hide(GetViewName(), false);
}

// The pressed button is needed just for its click animation; with null the sound and the sharing
// still happen.
void GameResultPopup::OnClickShare(Button* pressed) {
  if (!ReadyToAct()) return;
  Log::Info("OnClickShare");
  if (pressed != nullptr) MyUtils::PlayClickAction(pressed->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  SupportKit::Share("Draymarch", MainManager::Instance()->packageName);
}

// Starts the video and refreshes the buttons, but touches no gold. Refresh_GetReward does the
// settling.
void GameResultPopup::OnClickVideoReward() {
  if (!ReadyToAct()) return;
  Log::Info("OnClickVideoReward");
  MainManager::Instance()->ShowVideoAds();
  Refresh_RewardBtns();
}

// The exit callback is copied before Hide, for the same reason as in OnClickExit.
void GameResultPopup::BackKeyAction() {
  LambdaFunc exit = _exitCallback;
  UIManager::Instance()->Hide(GetViewName(), false);
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  if (exit) exit();
}

void GameResultPopup::OnDestroy() {
  for (Sequence& s : _starSequences) s.Kill();
  tweener_gold.Kill();
  tweener_gold2.Kill();
  tweener_road1.Kill();
  tweener_road2.Kill();
  for (Tween& t : _tireTweens) t.Kill();
  // The bob loops without end, so it would never finish by itself after the popup is gone.
  _rewardBob.Kill();
}

}  // namespace dm::game
