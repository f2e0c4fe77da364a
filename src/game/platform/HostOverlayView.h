#pragma once
// What the desktop host draws over the game: toasts (a short text in a dark pill near the
// bottom, one after another, fading in and out) and the waiting dialog (a dimmed screen
// with a spinning ring that keeps pointers off the game). Drawn on a canvas of its own
// above everything, in real time, so it works while the game's time stands still.
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/HostOverlay.h"

namespace dm {
class Image;
class Text;
class RectTransform;
}  // namespace dm

namespace dm::game {

class HostOverlayView : public Component {
 public:
  static constexpr int kSortingOrder = 32000;
  static constexpr float kFadeIn = 0.2f;
  static constexpr float kFadeOut = 0.3f;
  // Toasts beyond this many waiting are dropped: a burst must not keep the screen busy.
  static constexpr std::size_t kMaxQueued = 6;
  static constexpr float kSpinDegreesPerSecond = 300.0f;

  // The overlay of the running game, made on first use (object "HostOverlay").
  static HostOverlayView* Get();

  void ShowToast(const std::string& text, float seconds);
  void ShowWaitingDialog();
  void HideWaitingDialog();

  bool toastShowing() const { return toastShowing_; }
  const std::string& toastText() const { return toastText_; }
  std::size_t queuedToasts() const { return queue_.size(); }
  bool waitingShown() const;

  void Update() override;

 private:
  struct Toast {
    std::string text;
    float seconds = 0.0f;
  };
  void Build();
  void StartToast(const Toast& toast);
  void ApplyToastAlpha(float alpha);

  bool built_ = false;
  Ref<GameObject> waiting_;
  Ref<RectTransform> spinner_;
  Ref<GameObject> toast_;
  Ref<Image> toastFace_;
  Ref<Text> toastLabel_;
  std::deque<Toast> queue_;
  bool toastShowing_ = false;
  std::string toastText_;
  float toastAge_ = 0.0f;
  float toastSeconds_ = 0.0f;
  float spinAngle_ = 0.0f;
};

// The desktop host's overlay: each call goes to the overlay of the running game.
class HostOverlayUi : public HostOverlay {
 public:
  void ShowToast(const std::string& text, float seconds) override { HostOverlayView::Get()->ShowToast(text, seconds); }
  void ShowWaitingDialog() override { HostOverlayView::Get()->ShowWaitingDialog(); }
  void HideWaitingDialog() override { HostOverlayView::Get()->HideWaitingDialog(); }
};

}  // namespace dm::game
