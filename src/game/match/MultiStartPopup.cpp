/*
 * Plays the countdown as one tween sequence and then hides the view and runs the exit callback.
 * Initialize looks the images up through SetChild, ends a sequence left active by an earlier
 * opening, and queues an entry, a hold and an exit per image. Completion of the whole sequence
 * leads to Finish.
 */
#include "game/match/MultiStartPopup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "game/audio/AudioManager.h"
#include "game/ui/UIManager.h"

namespace dm::game {

namespace {
constexpr const char* kCountSound = "Sounds/SFX/Sn16";
constexpr const char* kGoSound = "Sounds/SFX/Sn17";
constexpr const char* kCountNames[] = {"imgCount1", "imgCount2", "imgCount3"};

Image* ImageIn(const Transform* root, const char* name) {
  Transform* t = root->FindDeep(name);
  return t != nullptr ? t->gameObject()->GetComponent<Image>() : nullptr;
}
}  // namespace

void MultiStartPopup::SetChild() {
  _imgBg = ImageIn(transform(), "imgBg");
  _imgCount.clear();
  for (const char* name : kCountNames) _imgCount.emplace_back(ImageIn(transform(), name));
}

void MultiStartPopup::Initialize(const Options& options) {
  options.TryGet("exit", _exitCallback);
  SetChild();
  if (_sequence.IsActive()) _sequence.Kill();
  _sequence = Tweens::Sequence();
  for (size_t i = 0; i < _imgCount.size(); ++i) {
    Image* count = _imgCount[i].get();
    if (count == nullptr) continue;
    Transform* t = count->transform();
    count->color = Color{1.0f, 1.0f, 1.0f, 0.0f};
    t->SetLocalScale({2.0f, 2.0f, 2.0f});
    // The list keeps a null entry for an image that was not found, so its size stays 3: indexes 0
    // and 1 get the count sound, index 2 the go sound. The sound starts when the fade ends, 0.2 s
    // into the count.
    const char* sound = i + 1 < _imgCount.size() ? kCountSound : kGoSound;
    _sequence.Append(DOFade(count, 1.0f, kFadeInSeconds).OnComplete([sound] {
      AudioManager::Instance()->PlaySFX(sound, 0.0f, 0.0f, false);
    }));
    _sequence.Join(DOScale(t, 1.0f, kBounceSeconds).SetEase(Ease::OutBounce));
    _sequence.AppendInterval(kHoldSeconds);
    _sequence.Append(DOFade(count, 0.0f, kOutSeconds));
    _sequence.Join(DOScale(t, 3.0f, kOutSeconds));
  }
  // The completion callback goes through a Ref and tests it, since a bare `this` could not show
  // that the popup is gone.
  Ref<MultiStartPopup> self(this);
  _sequence.SetEase(Ease::Linear).SetUpdate(true).SetLink(gameObject()).OnComplete([self] {
    if (MultiStartPopup* popup = self.get()) popup->Finish();
  });
}

void MultiStartPopup::Finish() {
  UIManager::Instance()->Hide(GetViewName(), false);
  if (_exitCallback) _exitCallback();
}

}  // namespace dm::game
