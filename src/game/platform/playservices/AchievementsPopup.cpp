/*
 * Builds the rows of the achievement list and keeps a count of the unlocked ones. Fill takes a
 * snapshot of the achievement states from GPGSManager, asks the base class for a fresh copy of the
 * row template per entry, and finds the parts of that copy by child name. The position of an entry
 * in the snapshot also picks its caption, so both lists have to keep the same order. The summary
 * line is written last because it needs the finished count.
 */
#include "game/platform/playservices/AchievementsPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GPGSManager.h"
#include "game/platform/houseads/HouseAdArt.h"
#include "game/platform/playservices/PlayServicesArt.h"
#include "game/platform/playservices/PlayServicesTexts.h"

namespace dm::game::playservices {

void AchievementsPopup::Fill() {
  const std::vector<AchievementState> list = GPGSManager::Instance()->Achievements();
  // Two pictures shared by every item: painting one per item would take a frame's time.
  const std::shared_ptr<Sprite> gold = Trophy(true);
  const std::shared_ptr<Sprite> grey = Trophy(false);
  const std::shared_ptr<Sprite> cardFace = houseads::RoundedPanel();
  // Fill runs again on every opening, so the count restarts here instead of adding to the previous
  // one.
  _unlocked = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const AchievementState& state = list[i];
    GameObject* item = MakeItem();
    // No row means the template or the list is missing, so later entries would fail too. The
    // summary below is still written.
    if (item == nullptr) break;
    _unlocked += state.unlocked ? 1 : 0;
    const AchievementText text = AchievementTextOf(static_cast<int>(i));
    if (Text* name = TextIn(item, "lblName")) name->text = Say(text.name);
    if (Text* desc = TextIn(item, "lblDesc")) desc->text = Say(text.description);
    if (Image* icon = ImageIn(item, "imgIcon")) icon->SetSprite(state.unlocked ? gold : grey);
    if (Image* card = item->GetComponent<Image>()) {
      card->SetSprite(cardFace);
      card->type = ImageType::Sliced;
      card->color = state.unlocked ? Color(1.0f, 0.93f, 0.66f, 1.0f) : Color(0.91f, 0.93f, 0.96f, 1.0f);
    }
    // A total of zero marks a plain locked/unlocked achievement. Only a positive total gets the
    // bar, which also keeps the division below away from zero.
    const bool counting = state.totalSteps > 0;
    Image* bar = ImageIn(item, "imgBar");
    Image* barBg = ImageIn(item, "imgBarBg");
    Text* steps = TextIn(item, "lblSteps");
    if (bar != nullptr) bar->gameObject()->SetActive(counting);
    if (barBg != nullptr) barBg->gameObject()->SetActive(counting);
    if (counting) {
      // The bar takes a fraction from 0 to 1: 100 of 400 steps gives 0.25. The clamp holds it in
      // that range when the steps pass the total.
      const float done = static_cast<float>(std::clamp(state.currentSteps, 0, state.totalSteps)) /
                         static_cast<float>(state.totalSteps);
      if (bar != nullptr) bar->SetFillAmount(done);
      if (steps != nullptr) steps->text = FormatScore(state.currentSteps) + "/" + FormatScore(state.totalSteps);
    } else if (steps != nullptr) {
      steps->text = Say(state.unlocked ? words::kUnlocked : words::kLocked);
      steps->color = state.unlocked ? Color(0.17f, 0.54f, 0.24f, 1.0f) : Color(0.45f, 0.48f, 0.54f, 1.0f);
    }
  }
  if (Text* summary = TextIn(gameObject(), "lblSummary")) {
    summary->text = std::to_string(_unlocked) + " / " + std::to_string(list.size()) + " " + Say(words::kUnlockedCount);
  }
}

}  // namespace dm::game::playservices
