#pragma once
// One page of the lobby's stage list: its children 0 .. scrollItemCount - 1 are the stage
// buttons of scrollItemCount consecutive stages, each a picture with its number as the
// first child. A page shows the looks of its stages from the saved progress when it is
// given its page number.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/math/Color.h"

namespace dm::game {

class ScrollItem : public Component {
  DM_COMPONENT(ScrollItem)

 public:
  // Label colours of the three looks.
  static constexpr Color kLockColor{0.49019608f, 0.49019608f, 0.49019608f, 1.0f};
  static constexpr Color kUnlockColor{0.99607843f, 0.4627451f, 0.26666668f, 1.0f};
  static constexpr Color kClearColor{0.21960784f, 0.54509807f, 0.37254903f, 1.0f};
  static constexpr const char* kLockSprite = "Sprites/00_main/stage_lock";
  static constexpr const char* kUnlockSprite = "Sprites/00_main/stage_unlock";
  static constexpr const char* kClearSprite = "Sprites/00_main/stage_clear";  // + stars - 1

  // Shows page `index` (-1: none).
  void SetData(int index);
  int GetIndex() const { return _index; }

  // The stage number button `button` of this page starts (1-based).
  int StageNumberOf(int button) const;
  // Binds each stage button to start its stage (done once, when the page is made).
  void BindButtons();
  void OnClickStage(int button);

 private:
  int _index = -1;
};

}  // namespace dm::game
