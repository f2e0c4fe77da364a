/*
 * Shows a crash on screen by tweening images of the view's template. Find looks the images up and
 * keeps references; SideOf turns a hit point into a side, whose number picks the image that Flash
 * fades, and PopHeart swells and fades a heart. Both effects start again from full strength when
 * called during an earlier run, and do nothing for an image that was not found.
 */
#include "game/stage/CrashFeedback.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "game/audio/AudioManager.h"

namespace dm::game {

namespace {

// Indexed by HitSide, so the order must follow the enum's values: Front = 2 picks "hitFront".
constexpr const char* kFlashNames[4] = {"hitLeft", "hitRight", "hitFront", "hitBack"};
constexpr const char* kLifeNames[2] = {"life1", "life2"};

Image* ImageUnder(const Transform* root, const std::string& path) {
  Transform* t = root != nullptr ? root->Find(path) : nullptr;
  return t != nullptr ? t->gameObject()->GetComponent<Image>() : nullptr;
}

void SetAlpha(Image& image, float alpha) { image.color.a = alpha; }

}  // namespace

HitSide CrashFeedback::SideOf(const glm::vec3& localPoint) {
  const float across = localPoint.x / kBodyHalfWidth;
  const float along = localPoint.z / kBodyHalfLength;
  if (std::abs(across) > std::abs(along)) return across < 0.0f ? HitSide::Left : HitSide::Right;
  return along < 0.0f ? HitSide::Back : HitSide::Front;
}

void CrashFeedback::Find(const Transform* view) {
  Transform* panel = view != nullptr ? view->FindDeep("pnlHitFlash") : nullptr;
  for (size_t i = 0; i < _flashes.size(); ++i) _flashes[i] = ImageUnder(panel, kFlashNames[i]);
  Transform* lives = view != nullptr ? view->FindDeep("pnlLife") : nullptr;
  for (size_t i = 0; i < _pops.size(); ++i) _pops[i] = ImageUnder(lives, std::string(kLifeNames[i]) + "/pop");
}

void CrashFeedback::Flash(HitSide side) {
  Image* flash = _flashes[static_cast<size_t>(side)].get();
  if (flash == nullptr) return;
  // The old fade must go first, or it would keep pulling down the alpha set below.
  Tweens::Kill(flash);
  flash->gameObject()->SetActive(true);
  SetAlpha(*flash, kFlashAlpha);
  // Real time: a crash that ends the game still finishes its flash over the result popup.
  Ref<Image> keep(flash);
  DOFade(flash, 0.0f, kFlashSeconds).SetEase(Ease::InQuad).SetUpdate(true).OnComplete([keep] {
    if (Image* done = keep.get()) done->gameObject()->SetActive(false);
  });
}

void CrashFeedback::PopHeart(int index) {
  if (index < 0 || index >= static_cast<int>(_pops.size())) return;
  Image* pop = _pops[static_cast<size_t>(index)].get();
  if (pop == nullptr) return;
  Transform* t = pop->transform();
  // Two kills, since the scale tween runs on the transform and the fade on the image.
  DOKill(t);
  Tweens::Kill(pop);
  pop->gameObject()->SetActive(true);
  t->SetLocalScale(glm::vec3(1.0f));
  SetAlpha(*pop, 1.0f);
  AudioManager::Instance()->PlaySFX(kPopSound, 0.0f, 0.0f, false);
  DOScale(t, kPopScale, kPopSeconds).SetEase(Ease::OutQuad).SetUpdate(true);
  Ref<Image> keep(pop);
  DOFade(pop, 0.0f, kPopSeconds).SetEase(Ease::InQuad).SetUpdate(true).OnComplete([keep] {
    if (Image* done = keep.get()) {
      done->gameObject()->SetActive(false);
      done->transform()->SetLocalScale(glm::vec3(1.0f));
    }
  });
}

}  // namespace dm::game
