/*
 * Fills the leaderboard cards in two steps. Fill takes the local scores from GPGSManager and
 * writes each card straight away, so the list can be read before any server has answered.
 * ShowGlobal then asks OnlineReports about the same board, and the later answer overwrites the
 * rank and date lines of a card that still exists.
 */
#include "game/platform/playservices/LeaderboardsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GPGSManager.h"
#include "game/platform/CloudSave.h"
#include "game/platform/OnlineReports.h"
#include "game/platform/houseads/HouseAdArt.h"
#include "game/platform/playservices/PlayServicesArt.h"
#include "game/platform/playservices/PlayServicesTexts.h"

namespace dm::game::playservices {

// The position i is the only link between a score, its badge, its name and its leaderList id, so
// all four must keep the same order. A null item ends the fill early.
void LeaderboardsPopup::Fill() {
  const std::vector<LeaderboardScore> boards = GPGSManager::Instance()->Leaderboards();
  const std::shared_ptr<Sprite> cardFace = houseads::RoundedPanel();
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const LeaderboardScore& board = boards[i];
    GameObject* item = MakeItem();
    if (item == nullptr) break;
    const int index = static_cast<int>(i);
    if (Image* card = item->GetComponent<Image>()) {
      card->SetSprite(cardFace);
      card->type = ImageType::Sliced;
      card->color = Color(0.91f, 0.95f, 1.0f, 1.0f);
    }
    if (Image* badge = ImageIn(item, "imgBadge")) badge->SetSprite(LeaderboardBadge(index));
    if (Text* name = TextIn(item, "lblName")) name->text = Say(LeaderboardNameOf(index));
    if (Text* score = TextIn(item, "lblScore")) score->text = board.hasScore ? FormatScore(board.bestScore) : "-";
    if (Text* rank = TextIn(item, "lblRank")) rank->text = Say(board.hasScore ? words::kYourRank : words::kNoScore);
    if (Text* when = TextIn(item, "lblWhen")) when->text = FormatDay(board.submittedAtUnixMs);
    ShowGlobal(item, GPGSManager::Instance()->leaderList[i]);
  }
}

void LeaderboardsPopup::ShowGlobal(GameObject* item, const std::string& boardId) {
  if (!CloudSave::Configured()) return;
  // The card may be gone (the popup closed or refilled) by the time the answer comes.
  Ref<GameObject> card(item);
  // Asks for a single top entry because only top[0] is shown. An answer without a value leaves the
  // local text in place.
  OnlineReports::Instance()->FetchBoard(boardId, 1, [card](const std::optional<OnlineBoard>& global) {
    GameObject* live = card.get();
    if (live == nullptr || !global) return;
    // Without a global rank yet (the score is still on its way) the local line stays.
    if (Text* rank = TextIn(live, "lblRank"); rank != nullptr && global->rank) {
      // With rank 12 the English line reads "Your rank  #12"; Korean and Japanese put their suffix
      // after the number.
      rank->text = Say(words::kYourRankOnline) + std::to_string(*global->rank) + Say(words::kRankSuffix);
    }
    if (Text* when = TextIn(live, "lblWhen"); when != nullptr && !global->top.empty()) {
      when->text = Say(words::kWorldTop) + global->top[0].first + "  " + FormatScore(global->top[0].second);
    }
  });
}

}  // namespace dm::game::playservices
