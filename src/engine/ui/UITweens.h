#pragma once
// Tweens of widgets, on the tween module's generic tweens. Graphic, image and canvas
// group tweens have the widget as their target (Tweens::Kill(image) stops them);
// DOAnchorPos has the object's Transform, like the Transform tweens, so stopping "the
// tweens on a transform" stops it too. Each tween dies with its widget's object.
// A null widget gives an empty handle and a log line.
#include <glm/vec2.hpp>

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace dm {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

Tween DOFade(Graphic* graphic, float endAlpha, float duration);
Tween DOColor(Graphic* graphic, const Color& endValue, float duration);
Tween DOFade(CanvasGroup* group, float endAlpha, float duration);
Tween DOFillAmount(Image* image, float endValue, float duration);
Tween DOAnchorPos(RectTransform* rect, const glm::vec2& endValue, float duration);
Tween DOAnchorPosX(RectTransform* rect, float endValue, float duration);
Tween DOAnchorPosY(RectTransform* rect, float endValue, float duration);

}  // namespace dm
