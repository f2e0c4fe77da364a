#include "game/ui/screens/LoadingPopup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"

namespace dm::game {

namespace {
Image* ImageIn(const Transform* root, const char* name) {
  Transform* t = root->FindDeep(name);
  return t != nullptr ? t->gameObject()->GetComponent<Image>() : nullptr;
}
}  // namespace

void LoadingPopup::SetChild() {
  _imgBg = ImageIn(transform(), "imgBg");
  _imgTire1 = ImageIn(transform(), "imgTire1");
  _imgTire2 = ImageIn(transform(), "imgTire2");
}

void LoadingPopup::SpinTyre(Image* tyre) {
  if (tyre == nullptr) return;
  Transform* t = tyre->transform();
  // A reused popup restarts its spins from where the tyres stand, instead of stacking them
  // (relative: half a turn from the current angle, which is "to -180" for a fresh tyre).
  DOKill(t);
  DOLocalRotate(t, {0.0f, 0.0f, kTurnDegrees}, kTurnSeconds, RotateMode::FastBeyond360)
      .SetRelative()
      .SetLoops(-1, LoopType::Incremental)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
}

void LoadingPopup::Initialize(const Options& /*options*/) {
  SetChild();
  SpinTyre(_imgTire1.get());
  SpinTyre(_imgTire2.get());
}

}  // namespace dm::game
