/*
 * Builds and runs the game's own ads: a banner, an interstitial and a rewarded "video" that is
 * really a set of tweens over painted pictures. Create makes a root canvas, stores the kind and
 * timing, and lets one builder fill it from the small Make helpers. For a full-screen ad it then
 * fills the shared slot and holds the game's input and time. From there Update counts in unscaled
 * time until the ad may be closed, and for the video until the reward is earned. Close, or the
 * destruction of the object, empties the slot and lets the game go on.
 */
#include "game/platform/houseads/HouseAdView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/platform/houseads/HouseAdArt.h"

namespace dm::game::houseads {
namespace {

// The full-screen ad now up, kept in a function-local static. Create fills it and ReleaseIfShowing
// empties it; each also switches the hold on the game, so the two must change together. Banners
// are never put here.
Ref<HouseAdView>& ShowingSlot() {
  static Ref<HouseAdView> showing;
  return showing;
}

// Splits 0xRRGGBB into channels from 0 to 1; alpha is passed apart. For example 0xffd43b gives
// 255, 212 and 59, so about 1.0, 0.83 and 0.23.
Color Hex(std::uint32_t rgb, float a = 1.0f) {
  return Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a);
}

// The size is a delta on top of the span of the anchors. With the default anchors, both at the
// parent's centre, it is the plain size and positions count from that centre; with anchors {0,0}
// and {1,1} a zero size fills the parent.
RectTransform* MakeRect(GameObject* parent, const std::string& name, glm::vec2 anchored, glm::vec2 size,
                        glm::vec2 anchorMin = {0.5f, 0.5f}, glm::vec2 anchorMax = {0.5f, 0.5f}) {
  GameObject* go = GameObject::Create(name, parent->transform());
  RectTransform* rect = RectTransform::Require(go);
  rect->SetAnchorMin(anchorMin);
  rect->SetAnchorMax(anchorMax);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(anchored);
  return rect;
}

Image* MakeImage(GameObject* parent, const std::string& name, glm::vec2 anchored, glm::vec2 size,
                 std::shared_ptr<Sprite> sprite, const Color& color, bool sliced = false) {
  Image* image = MakeRect(parent, name, anchored, size)->gameObject()->AddComponent<Image>();
  image->SetSprite(std::move(sprite));
  image->color = color;
  if (sliced) image->type = ImageType::Sliced;
  // Pictures let presses through, so one lying over a button does not swallow them. MakeButton
  // turns this on again for its face, and MakeFill leaves the component's default.
  image->raycastTarget = false;
  return image;
}

// A widget filling its parent.
Image* MakeFill(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite, const Color& color) {
  Image* image = MakeRect(parent, name, {0, 0}, {0, 0}, {0, 0}, {1, 1})->gameObject()->AddComponent<Image>();
  image->SetSprite(std::move(sprite));
  image->color = color;
  return image;
}

Text* MakeLabel(GameObject* parent, const std::string& name, glm::vec2 anchored, glm::vec2 size,
                const std::string& text, int fontSize, const Color& color,
                TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false) {
  Text* label = MakeRect(parent, name, anchored, size)->gameObject()->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  label->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  label->horizontalOverflow = HorizontalWrapMode::Overflow;
  label->verticalOverflow = VerticalWrapMode::Overflow;  // big type must never vanish for want of height
  label->raycastTarget = false;
  return label;
}

// A rounded pill with a label: the "Ad" tag, the countdown, the close button.
Image* MakePill(GameObject* parent, const std::string& name, glm::vec2 anchored, glm::vec2 size, const Color& fill,
                const std::string& text, int fontSize, const Color& textColor, Text** labelOut = nullptr) {
  Image* pill = MakeImage(parent, name, anchored, size, RoundedPanel(), fill, true);
  Text* label = MakeLabel(pill->gameObject(), "lbl", {0, 0}, size, text, fontSize, textColor,
                          TextAnchor::MiddleCenter, true);
  // The label is a direct child of the pill. Update and FinishVideo rely on this: they hide the
  // whole countdown pill through the label's parent, so another level in between would leave the
  // background on screen.
  if (labelOut != nullptr) *labelOut = label;
  return pill;
}

Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 anchored, glm::vec2 size, const Color& fill,
                   const std::string& text, int fontSize) {
  Image* face = MakePill(parent, name, anchored, size, fill, text, fontSize, Colors::White);
  // MakePill leaves the face deaf to presses, so without this line the button could not be
  // clicked. The label stays deaf, and presses on the text reach the face.
  face->raycastTarget = true;
  return face->gameObject()->AddComponent<Button>();
}

GameObject* MakeRoot(const std::string& name, int sortingOrder) {
  GameObject* root = GameObject::Create(name);
  RectTransform::Require(root);
  root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  // The root has no parent and outlives a scene change, so an ad stays up while the game loads
  // another scene. It goes away when Close or some other code destroys it.
  DontDestroyOnLoad(root);
  return root;
}

// A full-screen ad is modal: while one shows, the game behind it gets no keys, mouse buttons
// or controllers and its time stands still, even if a routine of the game sets the time scale
// back to 1 meanwhile (a free continue that waits in real time). Pointers are caught by the
// ad's own canvas, which lies above every view.
void HoldGame(bool held) {
  Input::SetGameInputHeld(held);
  Time::SetGameTimeHeld(held);
}

}  // namespace

HouseAdView* HouseAdView::ShowingFullScreen() { return ShowingSlot().get(); }

// Reached from both Close and OnDestroy, so it must bear being called twice. The check also covers
// an old ad destroyed after a new one has taken the slot: the old one returns here and the game
// stays held for the new one.
void HouseAdView::ReleaseIfShowing() {
  if (ShowingSlot().get() != this) return;
  ShowingSlot().reset();
  HoldGame(false);
}

// The kind and timing must be stored before a builder runs, because the full-screen builders call
// StartVideo or Update, which read them. A banner sorts one step below a full-screen ad, so it can
// never cover one.
HouseAdView* HouseAdView::Create(Kind kind, const HouseAdTiming& timing, AdSize size, AdPosition position) {
  const bool fullScreen = kind != Kind::Banner;
  GameObject* root = MakeRoot(fullScreen ? "HouseAdFullScreen" : "HouseAdBanner",
                              fullScreen ? kSortingOrder : kSortingOrder - 1);
  HouseAdView* view = root->AddComponent<HouseAdView>();
  view->kind_ = kind;
  view->timing_ = timing;
  switch (kind) {
    case Kind::Banner: view->BuildBanner(size, position); break;
    case Kind::Interstitial: view->BuildInterstitial(); break;
    case Kind::Rewarded: view->BuildRewarded(); break;
  }
  if (fullScreen) {
    // Filled after the build, together with the hold. A new ad simply takes over the slot from an
    // earlier one, whose own release then does nothing.
    ShowingSlot() = view;
    HoldGame(true);
  }
  return view;
}

void HouseAdView::BuildBanner(AdSize size, AdPosition position) {
  // Ad sizes are in device-independent points; 1.2 canvas units each on the 1280 x 720 canvas.
  const glm::vec2 box(size.width * 1.2f, size.height * 1.2f);
  glm::vec2 anchor(0.5f, 0.0f);
  switch (position) {
    case AdPosition::Top: anchor = {0.5f, 1.0f}; break;
    case AdPosition::Bottom: anchor = {0.5f, 0.0f}; break;
    case AdPosition::TopLeft: anchor = {0.0f, 1.0f}; break;
    case AdPosition::TopRight: anchor = {1.0f, 1.0f}; break;
    case AdPosition::BottomLeft: anchor = {0.0f, 0.0f}; break;
    case AdPosition::BottomRight: anchor = {1.0f, 0.0f}; break;
    case AdPosition::Center: anchor = {0.5f, 0.5f}; break;
  }
  RectTransform* frame = MakeRect(gameObject(), "pnlBanner", {0, 0}, box, anchor, anchor);
  // The pivot follows the anchor so that the banner lies flush inside the screen edge. With a
  // centred pivot, a bottom banner would hang half its height below the canvas. Children are still
  // placed from the frame's centre.
  frame->SetPivot(anchor);
  GameObject* f = frame->gameObject();
  MakeFill(f, "imgBg", RoundedPanel(), Hex(0xfff8e1))->type = ImageType::Sliced;
  // Picks the layout by shape. A size of 300 x 250 becomes 360 x 300 units, and 300 is more than
  // 180, so the picture goes above the text. A size of 320 x 50 becomes 384 x 60, and 60 is less
  // than 192, so the picture goes to the left.
  const bool tall = box.y > box.x * 0.5f;
  if (tall) {
    const glm::vec2 picture(box.x - 16, (box.x - 16) * 9.0f / 16.0f);
    MakeImage(f, "imgPoster", {0, box.y * 0.5f - 8 - picture.y * 0.5f}, picture, Poster(), Colors::White);
    MakeLabel(f, "lblTitle", {0, -box.y * 0.5f + 62}, {box.x, 40}, "DRAYMARCH", 30, Hex(0xe67700),
              TextAnchor::MiddleCenter, true);
    MakeLabel(f, "lblTagline", {0, -box.y * 0.5f + 26}, {box.x, 30}, "Park the big bus! 400 stages", 18,
              Hex(0x343a40));
  } else {
    const glm::vec2 picture(box.y * 16.0f / 9.0f, box.y - 8);
    MakeImage(f, "imgPoster", {-box.x * 0.5f + 4 + picture.x * 0.5f, 0}, picture, Poster(), Colors::White);
    // The text gets the width beside the picture, hence the shift by half the picture's width. In
    // a 384 x 60 box the picture is about 106.7 wide, so the label is 277.3 wide, centred at 53.3,
    // and ends at the right edge, 192.
    MakeLabel(f, "lblTitle", {picture.x * 0.5f, 10}, {box.x - picture.x, 30}, "DRAYMARCH", 22, Hex(0xe67700),
              TextAnchor::MiddleCenter, true);
    MakeLabel(f, "lblTagline", {picture.x * 0.5f, -14}, {box.x - picture.x, 24}, "400 parking stages - free", 14,
              Hex(0x343a40));
  }
  MakePill(f, "imgAdTag", {-box.x * 0.5f + 28, box.y * 0.5f - 16}, {36, 20}, Hex(0xffd43b), "Ad", 12,
           Hex(0x343a40));
}

void HouseAdView::BuildInterstitial() {
  GameObject* root = gameObject();
  MakeFill(root, "imgDim", White(), Hex(0x0b1d33, 0.82f));  // takes every press meant for the game
  RectTransform* card = MakeRect(root, "pnlCard", {0, -10}, {960, 680});
  GameObject* c = card->gameObject();
  MakeFill(c, "imgCard", RoundedPanel(), Hex(0xfffaf0))->type = ImageType::Sliced;
  MakeImage(c, "imgPoster", {0, 68}, {920, 518}, Poster(), Colors::White);
  MakePill(c, "imgHeadline", {-210, 285}, {460, 64}, Hex(0x0b1d33, 0.72f), "Can you park the big bus?", 30,
           Colors::White);
  MakePill(c, "imgAdTag", {420, 295}, {56, 30}, Hex(0xffd43b), "Ad", 18, Hex(0x343a40));
  MakeLabel(c, "lblTitle", {-170, -232}, {520, 60}, "DRAYMARCH", 52, Hex(0xe67700), TextAnchor::MiddleLeft, true);
  MakeLabel(c, "lblTagline", {-170, -288}, {520, 40}, "400 stages  -  race a friend  -  free to play", 24,
            Hex(0x495057), TextAnchor::MiddleLeft);
  Button* play = MakeButton(c, "btnPlay", {300, -262}, {280, 96}, Hex(0x37b24d), "PLAY FREE", 36);
  // Our own game is already running: playing on simply closes the ad once it may close.
  play->onClick.AddListener([this] { Close(); });
  Image* pill = MakePill(root, "imgCountdown", {0, 0}, {190, 54}, Hex(0x000000, 0.55f), "", 24, Colors::White,
                         &countdown_);
  RectTransform* pillRect = pill->gameObject()->GetComponent<RectTransform>();
  // MakePill places things from the centre of the parent, so the anchors are moved to the top
  // right corner and the position is set again from there. The pill's centre lies 110 units in
  // from the right; at 190 wide that leaves a margin of 15.
  pillRect->SetAnchorMin({1, 1});
  pillRect->SetAnchorMax({1, 1});
  pillRect->SetAnchoredPosition({-110, -44});
  BuildCloseButton();
  // Writes the first countdown text before the ad is drawn. It must stay last, since Update uses
  // the countdown label and the close button without checking them for null.
  Update();
}

// Shared by both full-screen kinds. The button hangs on the root rather than the card or frame,
// and is made after them so that it lies on top. It stays hidden until Update or FinishVideo shows
// it.
void HouseAdView::BuildCloseButton() {
  closeButton_ = MakeButton(gameObject(), "btnClose", {-56, -44}, {64, 64}, Hex(0x212529, 0.85f), "X", 30);
  RectTransform* rect = closeButton_->gameObject()->GetComponent<RectTransform>();
  rect->SetAnchorMin({1, 1});
  rect->SetAnchorMax({1, 1});
  rect->SetAnchoredPosition({-56, -44});
  closeButton_->onClick.AddListener([this] { Close(); });
  closeButton_->gameObject()->SetActive(false);
}

// The order matters: StartVideo needs the bus, stamp and coin, and Update needs the progress bar,
// countdown and close button, so both calls come after all the pieces exist.
void HouseAdView::BuildRewarded() {
  GameObject* root = gameObject();
  MakeFill(root, "imgDim", White(), Hex(0x000000, 0.94f));
  RectTransform* frame = MakeRect(root, "pnlVideo", {0, 10}, {1120, 630});
  GameObject* f = frame->gameObject();
  MakeFill(f, "imgStreet", StreetScene(), Colors::White)->raycastTarget = false;
  // The bus ends in the bay of the street picture (scene pixels 338..594 x 180..300, 1.75 units each).
  bus_ = MakeImage(f, "imgBus", {-820, -105}, {448, 210}, BusSide(), Colors::White)->gameObject();
  stamp_ = MakePill(f, "imgParked", {-250, 150}, {380, 100}, Hex(0x37b24d), "PARKED!", 56, Colors::White)->gameObject();
  // The stamp and the coin start at scale zero, which keeps them out of sight until the delayed
  // tweens in StartVideo blow them up to full size.
  stamp_->transform()->SetLocalScale(glm::vec3(0.0f));
  coin_ = MakeImage(f, "imgCoin", {255, 60}, {120, 120}, Coin(), Colors::White)->gameObject();
  coin_->transform()->SetLocalScale(glm::vec3(0.0f));
  MakePill(f, "imgAdTag", {-500, 280}, {56, 30}, Hex(0xffd43b), "Ad", 18, Hex(0x343a40));
  MakePill(f, "imgTitle", {-230, 280}, {420, 44}, Hex(0x0b1d33, 0.6f), "DRAYMARCH - park it perfect", 22,
           Colors::White);
  // The video's progress along the bottom of the frame.
  MakeImage(f, "imgTrack", {0, -305}, {1120, 10}, White(), Hex(0xffffff, 0.25f));
  progress_ = MakeImage(f, "imgProgress", {0, -305}, {1120, 10}, White(), Hex(0xffd43b));
  progress_->type = ImageType::Filled;
  progress_->fillMethod = FillMethod::Horizontal;
  progress_->SetFillAmount(0.0f);
  MakePill(f, "imgCountdown", {440, 280}, {210, 44}, Hex(0x0b1d33, 0.6f), "", 22, Colors::White, &countdown_);
  // The end card, shown when the reward is earned.
  endCard_ = MakeRect(f, "pnlEndCard", {0, 0}, {0, 0}, {0, 0}, {1, 1})->gameObject();
  MakeFill(endCard_, "imgShade", White(), Hex(0x0b1d33, 0.7f))->raycastTarget = false;
  MakeImage(endCard_, "imgCoinBig", {0, 70}, {160, 160}, Coin(), Colors::White);
  MakeLabel(endCard_, "lblEarned", {0, -50}, {900, 70}, "Reward earned!", 56, Hex(0xffd43b),
            TextAnchor::MiddleCenter, true);
  MakeLabel(endCard_, "lblThanks", {0, -115}, {900, 40}, "Thanks for watching - your gold is on its way", 26,
            Colors::White);
  endCard_->SetActive(false);
  BuildCloseButton();
  StartVideo();
  Update();
}

void HouseAdView::StartVideo() {
  // Update applies the same lower limit of half a second. The two must agree, or the reward would
  // come out of step with the picture.
  const float length = std::max(0.5f, timing_.videoSeconds);
  Transform* bus = bus_->transform();
  // The bus starts at x -820 and is 448 wide, so its nose is at -596, just left of the frame's
  // edge at -560. It stops at 255, the middle of the bay: scene pixel 466 is 146 right of the
  // picture's centre, times 1.75 units.
  RectTransform* busRect = bus_->GetComponent<RectTransform>();
  // Drive in and brake into the bay, rocking on the springs, then the stamp and the coin.
  DOAnchorPosX(busRect, 255.0f, length * 0.55f).SetEase(Ease::OutCubic).SetUpdate(true).SetLink(bus_);
  // Each bounce leg takes 0.18 s, and the legs fill the drive. For an 11 s video the drive is 6.05
  // s, which holds 33 legs, rounded down to 32. Very short videos still get 2.
  const int bounces = std::max(2, static_cast<int>(length * 0.55f / 0.18f) / 2 * 2);  // even: ends where it began
  DOLocalMoveY(bus, 4.0f, 0.18f).SetRelative().SetLoops(bounces, LoopType::Yoyo).SetEase(Ease::InOutSine)
      .SetUpdate(true).SetLink(bus_);
  // The tweens run on unscaled time through SetUpdate(true), because the game's time stands still
  // while the ad is up. SetLink ends them with their object, so closing the ad early leaves none
  // running on a destroyed one.
  DOScale(stamp_->transform(), 1.0f, 0.35f).SetDelay(length * 0.62f).SetEase(Ease::OutBack).SetUpdate(true)
      .SetLink(stamp_);
  DOLocalRotate(stamp_->transform(), {0, 0, 8}, 0.35f).SetDelay(length * 0.62f).SetUpdate(true).SetLink(stamp_);
  // The coin pops up at three quarters of the video and rises for 0.6 s. In a 10 s video that is
  // from 7.5 s to 8.1 s. Below 2.4 s the rise is cut short, as FinishVideo hides the coin.
  DOScale(coin_->transform(), 1.0f, 0.3f).SetDelay(length * 0.75f).SetEase(Ease::OutBack).SetUpdate(true)
      .SetLink(coin_);
  DOAnchorPosY(coin_->GetComponent<RectTransform>(), 110.0f, 0.6f).SetDelay(length * 0.75f).SetEase(Ease::OutQuad)
      .SetUpdate(true).SetLink(coin_);
}

// Runs once, when the video time is up. The flags are set before the handler is called, so the
// handler can already close the ad, and Update stops counting afterwards.
void HouseAdView::FinishVideo() {
  rewardEarned_ = true;
  closable_ = true;
  if (endCard_ != nullptr) endCard_->SetActive(true);
  if (coin_ != nullptr) coin_->SetActive(false);  // the end card shows the big one
  if (closeButton_ != nullptr) closeButton_->gameObject()->SetActive(true);
  if (countdown_ != nullptr) countdown_->transform()->parent()->gameObject()->SetActive(false);
  auto earned = onRewardEarned;  // the handler may close or replace this ad
  if (earned) earned();
}

void HouseAdView::Update() {
  if (closed_ || kind_ == Kind::Banner) return;
  // Unscaled time is needed here: scaled time is held while a full-screen ad shows, and the
  // countdown would never end.
  elapsed_ += Time::unscaledDeltaTime();
  if (kind_ == Kind::Interstitial) {
    // Rounding up keeps the text from reaching zero early: with a delay of 5 s and 0.2 s gone, 4.8
    // s are left and it says 5. A delay of zero or less makes the ad closable on the first call.
    const float left = timing_.closeDelay - elapsed_;
    if (left > 0.0f) {
      countdown_->text = "Close in " + std::to_string(static_cast<int>(std::ceil(left)));
      return;
    }
    if (!closable_) {
      closable_ = true;
      countdown_->transform()->parent()->gameObject()->SetActive(false);
      closeButton_->gameObject()->SetActive(true);
    }
    return;
  }
  if (rewardEarned_) return;
  const float length = std::max(0.5f, timing_.videoSeconds);
  progress_->SetFillAmount(std::clamp(elapsed_ / length, 0.0f, 1.0f));
  const float left = length - elapsed_;
  if (left > 0.0f) {
    countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    return;
  }
  FinishVideo();
}

// Covers an ad destroyed without Close, which would otherwise leave the game without input and
// with its time stopped. The onClosed handler is not called on this path.
void HouseAdView::OnDestroy() { ReleaseIfShowing(); }

// Does nothing before the ad may be closed, which is why the play button can call it at any
// moment, and nothing on a second press. The slot is emptied and the game released before the
// handler runs, so the handler can put up another ad at once.
void HouseAdView::Close() {
  if (closed_ || !closable_) return;
  closed_ = true;
  ReleaseIfShowing();
  // The handler is copied first because it belongs to the object about to be destroyed. After
  // Destroy the code uses just this local copy.
  auto closedHandler = onClosed;
  dm::Destroy(gameObject());
  if (closedHandler) closedHandler();
}

}  // namespace dm::game::houseads
