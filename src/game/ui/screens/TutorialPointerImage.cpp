/*
 * Places a looping hint on a control: a ring that grows and fades, and a hand that swings between
 * the control and an offset. SetTarget shows the canvas and rebuilds both animations, unless the
 * same target is already showing. Hide switches the canvas off and clears the stored positions.
 */
#include "game/ui/screens/TutorialPointerImage.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

namespace dm::game {

namespace {
// Compared with a squared length, so positions closer than 0.00001 units count as the same.
constexpr float kSamePositionEpsilon = 1e-10f;
// The hand picture points 31 degrees off straight up.
constexpr float kHandPictureAngle = 31.0f;

bool Same(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d) < kSamePositionEpsilon;
}
}  // namespace

void TutorialPointerImage::Awake() { SetCanvasShown(false); }

void TutorialPointerImage::SetCanvasShown(bool shown) {
  _shown = shown;
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetEnabled(shown);
}

void TutorialPointerImage::SetTarget(const glm::vec3& centerPos, const glm::vec3& jumpPos, bool isReverse) {
  if (_shown && Same(centerPos, _centerPos) && Same(jumpPos, _jumpPos)) return;
  SetCanvasShown(true);
  _centerPos = centerPos;
  _jumpPos = jumpPos;
  Transform* self = transform();
  self->SetPosition(centerPos);

  if (self->childCount() > 0) {
    Transform* ring = self->GetChild(0);
    // Both tweens start from the current value, so scale and alpha go back to 1 first; otherwise a
    // restart would begin half grown and half faded.
    ring->SetLocalScale(glm::vec3(1.0f));
    DOKill(ring);
    DOScale(ring, kRingScale, kRingSeconds).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Restart).SetLink(ring->gameObject());
    if (Image* image = ring->gameObject()->GetComponent<Image>()) {
      image->color = Color(1.0f, 1.0f, 1.0f, 1.0f);
      Tweens::Kill(image);
      DOFade(image, 0.0f, kRingSeconds).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Restart);
    }
  }
  if (self->childCount() > 1) {
    Transform* hand = self->GetChild(1);
    // For an offset straight down, (0, -50), atan2 gives -90 degrees, so a = -90 + 90 - 31 = -31.
    // The reversed hand uses 31 and a y scale of -1.
    const float a = std::atan2(jumpPos.y, jumpPos.x) * 180.0f / glm::pi<float>() + 90.0f - kHandPictureAngle;
    if (isReverse) {
      hand->SetLocalEulerAngles({0.0f, 0.0f, -a});
      hand->SetLocalScale({1.0f, -1.0f, 1.0f});
    } else {
      hand->SetLocalEulerAngles({0.0f, 0.0f, a});
      hand->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    hand->SetLocalPosition(glm::vec3(0.0f));
    DOKill(hand);
    DOLocalMove(hand, jumpPos, kHandSeconds).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo).SetLink(hand->gameObject());
  }
}

void TutorialPointerImage::Hide() {
  SetCanvasShown(false);
  _centerPos = glm::vec3(0.0f);
  _jumpPos = glm::vec3(0.0f);
}

}  // namespace dm::game
