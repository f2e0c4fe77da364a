#pragma once
// The side panels of the lobby (options, play services) slide in from the left over a
// background that darkens, and slide back out before their view hides. The view's button
// lock is held while the panel moves, so nothing can be pressed mid-slide.
#include <string>

namespace dm {
class Graphic;
class Transform;
}  // namespace dm

namespace dm::game {

class ViewBase;

namespace popup {

constexpr float kPanelHiddenX = -912.0f;
constexpr float kPanelShownX = -350.0f;
constexpr float kBackgroundAlpha = 0.9375f;

// Both do nothing while the panel is still moving. SlideOut hides `view` when the panel
// has left the screen.
void SlideIn(ViewBase* view, Transform* panel, Graphic* background, float seconds);
void SlideOut(ViewBase* view, Transform* panel, Graphic* background, float seconds);

}  // namespace popup
}  // namespace dm::game
