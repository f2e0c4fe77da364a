#pragma once
// The lobby: title, the player's gold and stars, a side bar of service buttons (play
// services, more games, share, options), a side bar of modes (shop, garage, challenge,
// race) and the paged stage list. It stays open under every popup of the lobby scene.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class GridLayoutGroup;
class Image;
class Text;
}  // namespace dm

namespace dm::game {

class ScrollList;

class MainView : public ViewBase {
  DM_COMPONENT(MainView)

 public:
  static const char* GetViewName() { return "MainView"; }
  static constexpr const char* kMusic = "Sounds/BGM/Sn20";
  static constexpr const char* kGameTitle = "Draymarch";
  // Where the challenge button stands in its side bar when the race button is hidden.
  static constexpr float kChallengeX = 86.0f;
  static constexpr float kChallengeY = 120.0f;
  // With the race button shown the side bar holds four buttons, top to bottom: shop,
  // garage, challenge, race, 140 apart.
  static constexpr float kSideBarTopY = 490.0f;
  static constexpr float kSideBarStep = 140.0f;
  // The two-player race button; the "hideRaceButton" setting turns it off.
  static inline bool raceButtonShown = true;

  void Awake() override;
  void Update() override;
  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;

  // Counters and button visibility; after the shop, the garage, a video or a reward code.
  void Refresh();
  // Makes the stage list's pages anew (after a saved game was loaded).
  void Refresh_ItemList();

  ScrollList* scrollList() const;

  // Button handlers.
  void OnClickExit();
  void OnClickVideoReward();
  void OnClickGold();
  void OnClickGameCenterl();
  void OnClickAchievel();
  void OnClickLeaderl();
  void OnClickMorel();
  void OnClickSharel();
  void OnClickOptionl();
  void OnClickShopr();
  void OnClickGarager();
  void OnClickChallenger();
  void OnClickMultir();

 private:
  // Top-view and lock check, click feedback, handler log line; false when the press is ignored.
  bool Press(Button* button, const char* handler);
  void BindButton(Button* button, void (MainView::*handler)());
  void SetLanguagePictures();
  // "page / pages" under the stage list, so a player sees there is more to swipe to.
  void ShowPageNumber();
  // "exit" = Refresh, for the popups that change gold, items or the bus.
  Options RefreshOnExit();

  Ref<Image> _imgBg;
  Ref<Image> _imgTitle;
  Ref<Button> _btnExit;
  Ref<Button> _btnVideoReward;
  Ref<Image> _imgStar;
  Ref<Text> _lblStar;
  Ref<Button> _btnGold;
  Ref<Text> _lblGold;
  Ref<GridLayoutGroup> _grdSide_l;
  Ref<Button> _btnGameCenter_l;
  Ref<Button> _btnAchieve_l;
  Ref<Button> _btnLeader_l;
  Ref<Button> _btnMore_l;
  Ref<Button> _btnShare_l;
  Ref<Button> _btnOption_l;
  Ref<Image> _imgSide_r;
  Ref<Button> _btnShop_r;
  Ref<Button> _btnGarage_r;
  Ref<Button> _btnChallenge_r;
  Ref<Button> _btnMulti_r;
  Ref<ScrollList> _scrollList;
  Ref<Text> _lblPage;
  int _shownPage = -1;
};

}  // namespace dm::game
