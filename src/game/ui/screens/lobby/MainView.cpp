/*
 * Runs the lobby screen: finds the template's widgets, fills in the counters and turns button
 * presses into popups, scene loads and platform calls. Initialize calls SetChild first, because
 * the later steps work through the Refs it fills, and ends with Refresh, which popups can run
 * again through the "exit" option. Update keeps the page label in step with the scroll list and
 * reads the record-debug keys. The click handlers go through Press, which decides whether a press
 * counts. A widget the template lacks leaves a null Ref, and the code that uses it skips that
 * widget.
 */
#include "game/ui/screens/lobby/MainView.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/SupportKit.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/lobby/ScrollList.h"

namespace dm::game {

namespace {

// Looks among the names Find can reach first and searches deeper only when that fails, so a near
// match wins over a deeper one of the same name. A null root gives null, which lets lookups be
// chained without a check at each step.
Transform* Child(Transform* root, const char* name) {
  if (root == nullptr) return nullptr;
  Transform* found = root->Find(name);
  return found != nullptr ? found : root->FindDeep(name);
}

// Returns null both when the child is missing and when it exists without a T; the same warning
// covers the two cases. Callers store the result as it is, so a changed template costs one widget
// and a log line, not a crash here.
template <class T>
T* ComponentIn(Transform* root, const char* name) {
  Transform* t = Child(root, name);
  T* component = t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
  if (component == nullptr) Log::Warning(std::string("MainView: the template lacks ") + name);
  return component;
}

template <class T>
void SetShown(const Ref<T>& widget, bool shown) {
  if (T* w = widget.get()) w->gameObject()->SetActive(shown);
}

}  // namespace

ScrollList* MainView::scrollList() const { return _scrollList.get(); }

void MainView::Awake() {
  ViewBase::Awake();
  // No banner or rectangle ad stays over the lobby.
  AdaptManager::Instance()->SendHideBarAd();
  AdaptManager::Instance()->SendHideMidAd();
}

// The listener keeps a Ref and a member pointer instead of a bare this, so a click that arrives
// after the view has gone finds null and does nothing. A button missing from the template is
// skipped.
void MainView::BindButton(Button* button, void (MainView::*handler)()) {
  if (button == nullptr) return;
  Ref<MainView> self(this);
  button->onClick.SetListener([self, handler] {
    if (MainView* view = self.get()) (view->*handler)();
  });
}

void MainView::SetChild() {
  Transform* root = transform();
  _imgBg = ComponentIn<Image>(root, "imgBg");
  // Without imgBg the search starts at the root, so the other widgets can still be found by the
  // deep search.
  Transform* bg = _imgBg.get() != nullptr ? _imgBg->transform() : root;
  _imgTitle = ComponentIn<Image>(bg, "imgTitle");
  _btnExit = ComponentIn<Button>(bg, "btnExit");
  _btnVideoReward = ComponentIn<Button>(bg, "btnVideoReward");
  _imgStar = ComponentIn<Image>(bg, "imgStar");
  // The label is looked up inside imgStar. If imgStar is missing, Child passes null on and the
  // result is null, with a warning for the label too.
  _lblStar = ComponentIn<Text>(Child(bg, "imgStar"), "lblStar");
  _btnGold = ComponentIn<Button>(bg, "btnGold");
  _lblGold = ComponentIn<Text>(Child(bg, "btnGold"), "lblGold");
  Transform* left = Child(bg, "imgSide_l");
  _grdSide_l = ComponentIn<GridLayoutGroup>(bg, "imgSide_l");
  _btnGameCenter_l = ComponentIn<Button>(left, "btnGameCenter_l");
  _btnAchieve_l = ComponentIn<Button>(left, "btnAchieve_l");
  _btnLeader_l = ComponentIn<Button>(left, "btnLeader_l");
  _btnMore_l = ComponentIn<Button>(left, "btnMore_l");
  _btnShare_l = ComponentIn<Button>(left, "btnShare_l");
  _btnOption_l = ComponentIn<Button>(left, "btnOption_l");
  Transform* right = Child(bg, "imgSide_r");
  _imgSide_r = ComponentIn<Image>(bg, "imgSide_r");
  _btnShop_r = ComponentIn<Button>(right, "btnShop_r");
  _btnGarage_r = ComponentIn<Button>(right, "btnGarage_r");
  _btnChallenge_r = ComponentIn<Button>(right, "btnChallenge_r");
  _btnMulti_r = ComponentIn<Button>(right, "btnMulti_r");
  _scrollList = ComponentIn<ScrollList>(bg, "ScrollList");
  // The page label is optional: it is looked up without ComponentIn, so a template that lacks it
  // causes no warning and ShowPageNumber simply returns.
  Transform* page = Child(bg, "lblPage");
  _lblPage = page != nullptr ? page->gameObject()->GetComponent<Text>() : nullptr;
  // Page numbers start at 0, so -1 matches none of them and the next ShowPageNumber is sure to
  // write the label.
  _shownPage = -1;

  BindButton(_btnExit.get(), &MainView::OnClickExit);
  BindButton(_btnVideoReward.get(), &MainView::OnClickVideoReward);
  BindButton(_btnGold.get(), &MainView::OnClickGold);
  BindButton(_btnGameCenter_l.get(), &MainView::OnClickGameCenterl);
  BindButton(_btnAchieve_l.get(), &MainView::OnClickAchievel);
  BindButton(_btnLeader_l.get(), &MainView::OnClickLeaderl);
  BindButton(_btnMore_l.get(), &MainView::OnClickMorel);
  BindButton(_btnShare_l.get(), &MainView::OnClickSharel);
  BindButton(_btnOption_l.get(), &MainView::OnClickOptionl);
  BindButton(_btnShop_r.get(), &MainView::OnClickShopr);
  BindButton(_btnGarage_r.get(), &MainView::OnClickGarager);
  BindButton(_btnChallenge_r.get(), &MainView::OnClickChallenger);
  BindButton(_btnMulti_r.get(), &MainView::OnClickMultir);
  SetLanguagePictures();
}

// Korean and Japanese have their own title pictures and other languages share the English one. The
// video button instead takes its suffix from languageStrList, indexed by the enum value; a value
// beyond the list's end falls back to "en" rather than reading out of range.
void MainView::SetLanguagePictures() {
  const LANGUAGE language = MainManager::Instance()->language;
  if (Image* title = _imgTitle.get()) {
    const char* sprite = language == LANGUAGE::KO   ? "Sprites/00_main/title_ko"
                         : language == LANGUAGE::JA ? "Sprites/00_main/title_ja"
                                                    : "Sprites/00_main/title_en";
    title->SetSpritePath(sprite);
  }
  if (Button* video = _btnVideoReward.get()) {
    const size_t index = static_cast<size_t>(language);
    const std::string suffix = index < MetaInfo::languageStrList.size() ? MetaInfo::languageStrList[index] : "en";
    if (Image* picture = video->gameObject()->GetComponent<Image>()) {
      picture->SetSpritePath("Sprites/02_common/ad_reward/ad_reward_" + suffix);
    }
  }
}

void MainView::Initialize(const Options& /*options*/) {
  SetChild();
  // Time scale is global and outlives a scene, so a value left by the last one, such as a pause at
  // 0, would otherwise carry on into the lobby.
  Time::SetTimeScale(1.0f);
  AudioManager::Instance()->PlayBGM(kMusic, false);
  MainManager::Instance()->SetVideoAds(true, 0);
  Refresh();
}

// Reads gold and stars afresh from MainManager on each call and keeps no copy, so it can be called
// at any time after SetChild. Before that the Refs are empty and the widget updates are skipped.
void MainView::Refresh() {
  SetShown(_btnVideoReward, false);
  // This replaces the language title that SetLanguagePictures chose. Refresh does not set the
  // language title back, so switching the debug flags off shows only after SetChild has run again.
  if (MetaInfo::debugFrame || MetaInfo::debugRecord || MetaInfo::debugStageOpen) {
    if (Image* title = _imgTitle.get()) title->SetSpritePath("Sprites/00_main/title_debug");
  }
  MainManager* main = MainManager::Instance();
  if (Text* gold = _lblGold.get()) gold->text = std::to_string(main->GetUserGold());
  if (Text* stars = _lblStar.get()) {
    // Three stars can be earned per stage: with 40 stages and 25 stars the label reads "25 / 120".
    stars->text = std::to_string(main->GetTotalStar()) + " / " + std::to_string(MetaInfo::stageCount * 3);
  }
  SetShown(_btnGameCenter_l, true);
  SetShown(_btnShare_l, true);
  SetShown(_btnExit, true);
  SetShown(_btnMulti_r, raceButtonShown);
  // The four side-bar buttons share one x, so only y is passed. A missing button or one without a
  // RectTransform is left alone.
  const auto place = [](const Ref<Button>& button, float y) {
    if (Button* b = button.get()) {
      if (RectTransform* rect = b->gameObject()->GetComponent<RectTransform>()) rect->SetAnchoredPosition({kChallengeX, y});
    }
  };
  // Starting at 490 with steps of 140, the buttons stand at 490, 350, 210 and 70. With the race
  // button hidden only the challenge button is moved, to 120. The flag is static and read here, so
  // a change to it shows at the next Refresh.
  if (raceButtonShown) {
    place(_btnShop_r, kSideBarTopY);
    place(_btnGarage_r, kSideBarTopY - kSideBarStep);
    place(_btnChallenge_r, kSideBarTopY - 2 * kSideBarStep);
    place(_btnMulti_r, kSideBarTopY - 3 * kSideBarStep);
  } else {
    place(_btnChallenge_r, kChallengeY);
  }
}

void MainView::Refresh_ItemList() {
  if (ScrollList* list = _scrollList.get()) list->RebuildPages();
}

void MainView::ShowPageNumber() {
  Text* label = _lblPage.get();
  ScrollList* list = _scrollList.get();
  // The count test must come before the clamp: with no pages the upper bound would be -1, below
  // the lower bound 0, which std::clamp does not allow.
  if (label == nullptr || list == nullptr || list->indexCount() <= 0) return;
  // A drag past either end can put the centre index outside the pages. With 5 pages an index of 5
  // is held at 4 and shown as "5 / 5".
  const int page = std::clamp(list->CenterIndex(), 0, list->indexCount() - 1);
  // Called each frame from Update, so the text is rebuilt only when the page has changed.
  if (page == _shownPage) return;
  _shownPage = page;
  label->text = std::to_string(page + 1) + " / " + std::to_string(list->indexCount());
}

void MainView::Update() {
  ShowPageNumber();
  if (!MetaInfo::debugRecord) return;
  // Record-debug keys choose the recorded drive the ghosts replay: ` = none, 0 to 9.
  static constexpr Key kDigits[10] = {Key::Alpha0, Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4,
                                      Key::Alpha5, Key::Alpha6, Key::Alpha7, Key::Alpha8, Key::Alpha9};
  // -2 means no key was pressed, since -1 is already the choice of no ghost. The loop runs to its
  // end, so when several keys go down in one frame the highest digit wins, also over the back
  // quote.
  int chosen = -2;
  if (Input::GetKeyDown(Key::BackQuote)) chosen = -1;
  for (int i = 0; i < 10; ++i) {
    if (Input::GetKeyDown(kDigits[i])) chosen = i;
  }
  if (chosen == -2) return;
  MetaInfo::multiGhostIndex = chosen;
  Log::Info("Ghost Data : " + std::to_string(chosen));
}

void MainView::BackKeyAction() {
  if (!CanHandle()) return;
  UIManager::Instance()->Show("ExitGamePopup");
}

// The check comes first, so an ignored press gives no animation, sound or log line. A null button
// skips only the animation; the press still counts.
bool MainView::Press(Button* button, const char* handler) {
  if (!CanHandle()) return false;
  if (button != nullptr) MyUtils::PlayClickAction(button->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  Log::Info(handler);
  return true;
}

// The callback holds a Ref, so a popup that outlives the lobby view can still run it without
// effect.
Options MainView::RefreshOnExit() {
  Ref<MainView> self(this);
  Options options;
  options.Set<LambdaFunc>("exit", [self] {
    if (MainView* view = self.get()) view->Refresh();
  });
  return options;
}

void MainView::OnClickExit() {
  if (!Press(_btnExit.get(), "OnClickExit")) return;
  UIManager::Instance()->Show("ExitGamePopup");
}

void MainView::OnClickVideoReward() {
  if (!Press(_btnVideoReward.get(), "OnClickVideoReward")) return;
  MainManager::Instance()->ShowVideoAds();
  Refresh();
}

void MainView::OnClickGold() {
  if (!Press(_btnGold.get(), "OnClickGold")) return;
  UIManager::Instance()->Show("ShopPopup", RefreshOnExit());
}

void MainView::OnClickGameCenterl() {
  if (!Press(_btnGameCenter_l.get(), "OnClickGameCenterl")) return;
  UIManager::Instance()->Show("GameCenterPopup");
}

void MainView::OnClickAchievel() {
  if (!Press(_btnAchieve_l.get(), "OnClickAchievel")) return;
  AdaptManager::Instance()->SendAchivements();
}

void MainView::OnClickLeaderl() {
  if (!Press(_btnLeader_l.get(), "OnClickLeaderl")) return;
  AdaptManager::Instance()->SendLeaderboards();
}

void MainView::OnClickMorel() {
  if (!Press(_btnMore_l.get(), "OnClickMorel")) return;
  // With no more-games page available the developer page opens and the lobby stays as it is; only
  // the other branch reloads the scene.
  if (!SupportKit::IsMoreGamesAvailable()) {
    SupportKit::OpenDeveloperPage();
    return;
  }
  // Closing the page comes back to a fresh lobby.
  SupportKit::ShowMoreGames([] { SceneLoader::Instance()->SceneLoad(SceneLoader::kMain, 0, GameMode::GM_STAGE, false); });
}

void MainView::OnClickSharel() {
  if (!Press(_btnShare_l.get(), "OnClickSharel")) return;
  SupportKit::Share(kGameTitle, MainManager::Instance()->packageName);
}

void MainView::OnClickOptionl() {
  if (!Press(_btnOption_l.get(), "OnClickOptionl")) return;
  UIManager::Instance()->Show("GameOptionPopup");
}

void MainView::OnClickShopr() {
  if (!Press(_btnShop_r.get(), "OnClickShopr")) return;
  UIManager::Instance()->Show("ShopPopup", RefreshOnExit());
}

void MainView::OnClickGarager() {
  if (!Press(_btnGarage_r.get(), "OnClickGarager")) return;
  UIManager::Instance()->Show("GaragePopup", RefreshOnExit());
}

void MainView::OnClickChallenger() {
  if (!Press(_btnChallenge_r.get(), "OnClickChallenger")) return;
  SceneLoader::Instance()->SceneLoad(SceneLoader::kGame, 0, GameMode::GM_CHALLENGE, false);
}

void MainView::OnClickMultir() {
  if (!Press(_btnMulti_r.get(), "OnClickMultir")) return;
  AdaptManager::Instance()->SendMultiplay();
}

}  // namespace dm::game
