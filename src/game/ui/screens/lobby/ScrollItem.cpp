/*
 * Fills one page of the stage list and starts the stage whose button is pressed. SetData stores
 * the page index and dresses each button by comparing its stage with the length of the saved star
 * list, while BindButtons ties each button to its slot number only. A press works out its stage
 * from the index held at that moment, so a page can take another index without being bound again.
 * Index -1 marks a page that ignores presses.
 */
#include "game/ui/screens/lobby/ScrollItem.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"

namespace dm::game {

namespace {

Text* LabelOf(Transform* button) {
  if (button->childCount() == 0) return nullptr;
  return button->GetChild(0)->gameObject()->GetComponent<Text>();
}

}  // namespace

// With 10 buttons a page, button 3 of page 2 starts stage 2 * 10 + 3 + 1 = 24.
int ScrollItem::StageNumberOf(int button) const { return _index * MetaInfo::scrollItemCount + button + 1; }

void ScrollItem::SetData(int index) {
  _index = index;
  // The old looks stay; the stored -1 is enough for OnClickStage to refuse presses.
  if (index == -1) return;
  Transform* page = transform();
  const int cleared = static_cast<int>(MainManager::Instance()->GetUserInfo().starList.size());
  const int buttons = std::min(page->childCount(), MetaInfo::scrollItemCount);
  for (int i = 0; i < buttons; ++i) {
    Transform* slot = page->GetChild(i);
    const int stage = index * MetaInfo::scrollItemCount + i;  // 0-based
    if (stage < 0 || stage >= MetaInfo::stageCount) {
      slot->gameObject()->SetActive(false);
      continue;
    }
    slot->gameObject()->SetActive(true);
    Button* button = slot->gameObject()->GetComponent<Button>();
    Image* picture = slot->gameObject()->GetComponent<Image>();
    Text* label = LabelOf(slot);
    bool open = true;
    std::string sprite;
    Color color{1.0f};
    // The star list length serves as the count of cleared stages: with 5 entries the 0-based
    // stages 0 to 4 are clear, 5 is next to play and 6 onward are locked.
    if (stage > cleared) {
      // The debug switch makes a locked stage pressable but leaves its locked look.
      open = MetaInfo::debugStageOpen;
      sprite = kLockSprite;
      color = kLockColor;
    } else if (stage == cleared) {
      sprite = kUnlockSprite;
      color = kUnlockColor;
    } else {
      // A saved record may hold 0 or more than 3 stars; show the nearest real look.
      const int stars = std::clamp(MainManager::Instance()->GetStageStar(stage + 1), 1, 3);
      sprite = std::string(kClearSprite) + std::to_string(stars - 1);
      color = kClearColor;
    }
    if (button != nullptr) button->SetInteractable(open);
    if (picture != nullptr) picture->SetSpritePath(sprite);
    if (label != nullptr) {
      label->text = std::to_string(stage + 1);
      label->color = color;
    }
  }
}

void ScrollItem::BindButtons() {
  Ref<ScrollItem> self(this);
  const int buttons = std::min(transform()->childCount(), MetaInfo::scrollItemCount);
  for (int i = 0; i < buttons; ++i) {
    Button* button = transform()->GetChild(i)->gameObject()->GetComponent<Button>();
    if (button == nullptr) continue;
    // The listener checks a Ref on each press instead of holding a bare pointer, because the list
    // can destroy its pages.
    button->onClick.SetListener([self, i] {
      if (ScrollItem* page = self.get()) page->OnClickStage(i);
    });
  }
}

void ScrollItem::OnClickStage(int button) {
  if (_index < 0) return;
  // The list belongs to the lobby: a popup over it takes the presses.
  UIManager* ui = UIManager::Instance();
  // Without a lobby view the press goes through; with one, the lobby must be on top and unlocked.
  if (ViewBase* lobby = ui->GetView("MainView"); lobby != nullptr && (!ui->IsTopView("MainView") || lobby->lockButton())) {
    return;
  }
  // A second tap while the first one's scene is loading would start the stage twice.
  if (SceneLoader::Instance()->loading()) return;
  const int stageNumber = StageNumberOf(button);
  Log::Info("OnClickStage : " + std::to_string(stageNumber));
  if (button < transform()->childCount()) MyUtils::PlayClickAction(transform()->GetChild(button));
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  // Record-debug mode plays numbered stages as races, to record drives for the ghosts.
  const GameMode mode = MetaInfo::debugRecord ? GameMode::GM_MULTI : GameMode::GM_STAGE;
  SceneLoader::Instance()->SceneLoad(SceneLoader::kGame, stageNumber, mode, false);
}

}  // namespace dm::game
