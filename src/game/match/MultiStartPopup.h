#pragma once
// The three-step countdown over the race scene before play begins. It runs on real time,
// since the game's time is stopped underneath, and ignores the back key. When it ends it
// closes itself and calls the "exit" option (the start of play).
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Image;
}

namespace dm::game {

class MultiStartPopup : public ViewBase {
  DM_COMPONENT(MultiStartPopup)

 public:
  static const char* GetViewName() { return "MultiStartPopup"; }

  // Seconds of one count: 0.4 in (fade 0.2 with a bounce to size 0.4), 0.4 held, 0.2 out.
  static constexpr float kFadeInSeconds = 0.2f;
  static constexpr float kBounceSeconds = 0.4f;
  static constexpr float kHoldSeconds = 0.4f;
  static constexpr float kOutSeconds = 0.2f;

  void SetChild() override;
  void Initialize(const Options& options) override;

  const LambdaFunc& exitCallback() const { return _exitCallback; }

 private:
  void Finish();

  Ref<Image> _imgBg;
  std::vector<Ref<Image>> _imgCount;
  LambdaFunc _exitCallback;
  Sequence _sequence;
};

}  // namespace dm::game
