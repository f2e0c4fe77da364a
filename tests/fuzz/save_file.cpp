// Save files and the economy on them: any progress file loads into a record whose counters
// lie within the economy's maxima, and any sequence of economy operations keeps them there,
// never lowers the save count and always leaves a file that loads again. The input is split
// at its first NUL byte: the file before, the operations after (five bytes each: an operation
// and a 32-bit argument).
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/resources/Resources.h"
#include "game/progress/EconomyLimits.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "support/FuzzSupport.h"

namespace {

using namespace dm::game;

bool gReady = false;

void CheckRecord(const UserInfo& info) {
  dm::fuzz::Require(info.gold >= 0 && info.gold <= economy::kMaxGold, "gold within its maximum");
  for (const int count : info.itemList) dm::fuzz::Require(count >= 0 && count <= economy::kMaxItems, "items within their maximum");
  for (const int total : info.score) dm::fuzz::Require(total >= 0 && total <= economy::kMaxScore, "scores within their maximum");
  dm::fuzz::Require(info.rewardScore >= 0 && info.rewardScore <= economy::kMaxRewardScore, "reward score within its maximum");
  dm::fuzz::Require(info.reviewCount >= 0 && info.reviewCount <= economy::kMaxReviewCount, "review count within its maximum");
  dm::fuzz::Require(info.saveCount >= 0 && info.saveCount <= economy::kMaxSaveCount, "save count within its maximum");
  dm::fuzz::Require(info.carIndex >= 0 && info.carIndex < UserInfo::kBusCount && info.carList[static_cast<std::size_t>(info.carIndex)],
                    "an owned bus in use");
}

void Apply(MainManager& main, std::uint8_t op, std::int32_t arg) {
  switch (op % 16) {
    case 0: main.ClearStage(1 + static_cast<int>(static_cast<std::uint32_t>(arg) % 400), arg & 3); break;
    case 1: main.GetStageCoinItem(1 + static_cast<int>(static_cast<std::uint32_t>(arg) % 400), (arg >> 9) & 31); break;
    case 2: main.AddGold(arg); break;
    case 3: main.AddItem(0, arg); break;
    case 4: main.UseItem(arg & 1); break;
    case 5: main.BuyItem(arg & 3); break;
    case 6: main.ContinueGame(arg & 31); break;
    case 7: main.ClearChallenge(arg); break;
    case 8: main.SetAddScore(arg & 1, arg >> 1); break;
    case 9: main.ClearMulti((arg & 1) != 0); break;
    case 10: main.BuyCar(arg & 15); break;
    case 11: main.SetCarIndex(arg & 15); break;
    case 12: main.SetReview((arg & 1) != 0); break;
    case 13: main.GetTimeReward(); break;
    case 14: main.AddRewardPresentScore(arg); break;
    default: main.WriteUserInfo(false); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dm::Log::SetQuiet(true);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  static dm::Runtime runtime;  // the singletons live under it for the whole run
  gReady = true;
  FileManager::SetBaseFolder(dm::fuzz::ScratchFolder());
  dm::DataFolder::SetOverride(dm::fuzz::ScratchFolder());
  dm::Resources::AddRoot(DM_ASSETS_DIR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!gReady) LLVMFuzzerInitialize(nullptr, nullptr);
  const std::string_view text = dm::fuzz::AsText(data, size);
  const std::size_t nul = text.find('\0');
  std::filesystem::create_directories(dm::fuzz::ScratchFolder() + "/Json");
  dm::fuzz::WriteFile(dm::fuzz::ScratchFolder() + "/Json/userInfo.json", text.substr(0, nul));
  std::filesystem::remove(dm::fuzz::ScratchFolder() + "/Json/userInfo.json.bak");
  MainManager& main = *MainManager::Instance();
  main.InitUserInfo();
  CheckRecord(main.GetUserInfo());
  if (nul == std::string_view::npos) return 0;
  std::string_view ops = text.substr(nul + 1);
  for (int n = 0; n < 32 && ops.size() >= 5; ++n, ops.remove_prefix(5)) {
    std::int32_t arg = 0;
    std::memcpy(&arg, ops.data() + 1, sizeof arg);
    const std::int32_t savesBefore = main.GetUserInfo().saveCount;
    Apply(main, static_cast<std::uint8_t>(ops[0]), arg);
    CheckRecord(main.GetUserInfo());
    dm::fuzz::Require(main.GetUserInfo().saveCount >= savesBefore, "the save count never goes down");
  }
  bool first = false;
  const UserInfo saved = FileManager::Instance()->ReadUserInfo(first);
  CheckRecord(saved);
  return 0;
}
