/*
 * Shows a waiting dialog and short toast messages on a canvas of its own, built in code on the
 * first Get and kept across scene loads. Toasts appear one at a time: ShowToast starts or queues
 * one, and Update ages it, fades it and starts the next. The parts are held by references that are
 * tested for null before use. Times are unscaled, so both keep moving while game time is slowed or
 * stopped.
 */
#include "game/platform/HostOverlayView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/TextCut.h"

namespace dm::game {
namespace {

constexpr const char* kRootName = "HostOverlay";
constexpr float kToastMaxTextWidth = 960.0f;
constexpr glm::vec2 kToastPadding{56.0f, 30.0f};
constexpr float kToastAlpha = 0.92f;

// Both anchors share one point, so the size delta is the rect's actual size; a caller that wants
// stretching spreads the anchors afterwards.
RectTransform* MakeRect(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 anchored,
                        glm::vec2 size) {
  GameObject* go = GameObject::Create(name, parent->transform());
  RectTransform* rect = RectTransform::Require(go);
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(anchored);
  return rect;
}

Image* MakeImage(RectTransform* rect, const std::string& sprite, const Color& color, bool sliced) {
  Image* image = rect->gameObject()->AddComponent<Image>();
  if (!sprite.empty()) image->SetSpritePath(sprite);
  if (sliced) image->type = ImageType::Sliced;
  image->color = color;
  // Off here so that the toast and the decoration let touches through; the dim image turns it back
  // on.
  image->raycastTarget = false;
  return image;
}

}  // namespace

HostOverlayView* HostOverlayView::Get() {
  if (GameObject* existing = GameObject::Find(kRootName)) {
    if (auto* view = existing->GetComponent<HostOverlayView>()) return view;
  }
  GameObject* root = GameObject::Create(kRootName);
  RectTransform::Require(root);
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  DontDestroyOnLoad(root);
  HostOverlayView* view = root->AddComponent<HostOverlayView>();
  view->Build();
  return view;
}

void HostOverlayView::Build() {
  if (built_) return;
  built_ = true;
  GameObject* root = gameObject();

  RectTransform* waiting = MakeRect(root, "pnlWaiting", {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Anchors spread over the whole root with a zero size delta make the panel fill the canvas.
  waiting->SetAnchorMin({0, 0});
  waiting->SetAnchorMax({1, 1});
  Image* dim = MakeImage(waiting, "", Color(0.0f, 0.0f, 0.0f, 0.45f), false);
  dim->raycastTarget = true;  // the game underneath takes no touches while we wait
  RectTransform* box = MakeRect(waiting->gameObject(), "imgWaitPanel", {0.5f, 0.5f}, {0, 0}, {180, 180});
  MakeImage(box, "Sprites/06_service/wait_panel", Colors::White, true);
  RectTransform* spinner = MakeRect(box->gameObject(), "imgWaitSpinner", {0.5f, 0.5f}, {0, 0}, {112, 112});
  MakeImage(spinner, "Sprites/06_service/wait_spinner", Colors::White, false);
  spinner_ = spinner;
  waiting_ = waiting->gameObject();
  waiting->gameObject()->SetActive(false);

  RectTransform* toast = MakeRect(root, "pnlToast", {0.5f, 0.0f}, {0, 132}, {400, 80});
  toastFace_ = MakeImage(toast, "Sprites/06_service/toast", Colors::White, true);
  RectTransform* labelRect = MakeRect(toast->gameObject(), "lblToast", {0.5f, 0.5f}, {0, 0}, {kToastMaxTextWidth, 40});
  Text* label = labelRect->gameObject()->AddComponent<Text>();
  label->fontSize = 26;
  label->alignment = TextAnchor::MiddleCenter;
  label->horizontalOverflow = HorizontalWrapMode::Wrap;
  label->verticalOverflow = VerticalWrapMode::Overflow;
  label->raycastTarget = false;
  toastLabel_ = label;
  toast_ = toast->gameObject();
  toast->gameObject()->SetActive(false);
}

bool HostOverlayView::waitingShown() const {
  const GameObject* waiting = waiting_.get();
  return waiting != nullptr && waiting->activeSelf();
}

void HostOverlayView::ShowToast(const std::string& text, float seconds) {
  if (text.empty()) return;
  // Raised to at least both fades together, so fading in is over before fading out starts.
  const Toast toast{text, std::max(seconds, kFadeIn + kFadeOut)};
  if (!toastShowing_) {
    StartToast(toast);
    return;
  }
  if (queue_.size() >= kMaxQueued) {
    Log::Info("HostOverlay: too many toasts waiting; \"" + CutUtf8(text, 40) + "\" dropped");
    return;
  }
  queue_.push_back(toast);
}

void HostOverlayView::StartToast(const Toast& toast) {
  GameObject* object = toast_.get();
  Text* label = toastLabel_.get();
  // Leaves before toastShowing_ is set, so later toasts do not queue behind one that cannot be
  // shown.
  if (object == nullptr || label == nullptr) return;
  toastShowing_ = true;
  toastText_ = toast.text;
  toastAge_ = 0.0f;
  toastSeconds_ = toast.seconds;
  label->text = toast.text;
  // Fit the pill to the text: one line when it fits, else wrapped at the widest line.
  RectTransform* labelRect = label->gameObject()->GetComponent<RectTransform>();
  // Width is measured at the widest size, then height at the final width, since wrapping decides
  // the number of lines. A text 300 wide and 30 high gives a 300 by 36 label and a 356 by 66 pill;
  // one that wants 1500 is held at 960 and wraps.
  labelRect->SetSizeDelta({kToastMaxTextWidth, 40});
  const float width = std::min(label->preferredWidth(), kToastMaxTextWidth);
  labelRect->SetSizeDelta({width, 40});
  const float height = std::max(label->preferredHeight(), 36.0f);
  labelRect->SetSizeDelta({width, height});
  object->GetComponent<RectTransform>()->SetSizeDelta({width + kToastPadding.x, height + kToastPadding.y});
  object->SetActive(true);
  // Last among the root's children, so the toast is drawn over the waiting panel.
  object->transform()->SetAsLastSibling();
  // Starts invisible and is brought in by the following updates, so no full-strength frame shows
  // first.
  ApplyToastAlpha(0.0f);
}

// The face tops out at 0.92 while the text reaches 1: an alpha of 0.5 gives 0.46 and 0.5.
void HostOverlayView::ApplyToastAlpha(float alpha) {
  if (Image* face = toastFace_.get()) face->color = Color(1.0f, 1.0f, 1.0f, kToastAlpha * alpha);
  if (Text* label = toastLabel_.get()) label->color = Color(1.0f, 1.0f, 1.0f, alpha);
}

void HostOverlayView::ShowWaitingDialog() {
  if (GameObject* waiting = waiting_.get()) {
    waiting->SetActive(true);
    spinAngle_ = 0.0f;
  }
}

void HostOverlayView::HideWaitingDialog() {
  if (GameObject* waiting = waiting_.get()) waiting->SetActive(false);
}

void HostOverlayView::Update() {
  const float dt = Time::unscaledDeltaTime();
  if (waitingShown()) {
    // Wrapped at 360 so the angle stays small and precise during a long wait.
    spinAngle_ = std::fmod(spinAngle_ + kSpinDegreesPerSecond * dt, 360.0f);
    // Clockwise on screen: a negative roll.
    if (RectTransform* spinner = spinner_.get()) spinner->transform()->SetLocalEulerAngles({0, 0, -spinAngle_});
  }
  if (!toastShowing_) return;
  toastAge_ += dt;
  if (toastAge_ >= toastSeconds_) {
    toastShowing_ = false;
    toastText_.clear();
    if (GameObject* object = toast_.get()) object->SetActive(false);
    if (!queue_.empty()) {
      // Copied, because pop_front destroys the element that front refers to.
      const Toast next = queue_.front();
      queue_.pop_front();
      StartToast(next);
    }
    return;
  }
  const float in = std::min(toastAge_ / kFadeIn, 1.0f);
  // One ramp climbs to 1 over kFadeIn and the other falls to 0 over the last kFadeOut seconds; the
  // smaller is used, so alpha stays at 1 between the fades.
  const float out = std::min((toastSeconds_ - toastAge_) / kFadeOut, 1.0f);
  ApplyToastAlpha(std::clamp(std::min(in, out), 0.0f, 1.0f));
}

}  // namespace dm::game
