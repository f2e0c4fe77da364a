/*
 * Holds the player's progress and device settings in memory and applies the game's rules to them.
 * Initialize loads both records through FileManager; after that the methods change _userInfo or
 * _hardInfo and most of them save the record straight away. Stage clears feed the reward road,
 * which pays gold and items, while purchases check the price against the gold before taking it.
 * The store-review progress also decides when full-screen ads may start. Achievements and
 * leaderboards are not stored here but worked out from the saved counters when a check is asked
 * for.
 */
#include "game/progress/MainManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/audio/AudioManager.h"
#include "game/match/GPGSManager.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/AdmobManager.h"
#include "game/platform/CloudSave.h"
#include "game/platform/GdprManager.h"
#include "game/platform/Screen.h"
#include "game/platform/SupportKit.h"
#include "game/progress/FileManager.h"
#include "game/progress/Ticks.h"
#include "game/progress/UUID.h"
#include "game/stage/MetaInfo.h"

namespace dm::game {

// The records are loaded first because the volumes below come from _hardInfo. The cloud fetch
// comes last, when the local record it may have to compete with is already in _userInfo.
void MainManager::Initialize() {
  InitUUIDFromFile();
  InitUserInfo();
  InitHardInfo();
  AudioManager* audio = AudioManager::Instance();
  audio->SetVolumeBGM(_hardInfo.sound_bgm ? 1.0f : 0.0f);
  audio->SetVolumeSFX(_hardInfo.sound_eff ? 1.0f : 0.0f);
  GameScreen::InitForPlay();
  GdprManager::Instance();
  language = LanguageFromTag(SupportKit::GetLanguageTag());
  SupportKit::InitMoreGames(packageName);
  GdprManager::Instance()->checkGdprOn();
  GPGSManager::Instance()->initGPGS();
  // A linked install picks up progress made elsewhere (the higher save count wins).
  if (CloudSave::Configured()) CloudSave::Instance()->Fetch();
}

// Returns true when a stored id was found and false when a new one had to be made and written.
bool MainManager::InitUUIDFromFile() {
  FileManager* files = FileManager::Instance();
  const std::string stored = files->ReadUUID();
  if (!stored.empty()) {
    uuid = stored;
    return true;
  }
  const std::string full = UUID::M_Create_UUID();
  Log::Info("Create UUID : " + full);
  // In the usual 36-character form (8-4-4-4-12) position 24 starts the last group, so the short id
  // is those 12 characters. substr throws if the text is shorter than 24.
  uuid = full.substr(24, 12);
  Log::Info("Create uuid : " + uuid);
  files->WriteUUID(uuid);
  return false;
}

void MainManager::InitUserInfo() { _userInfo = FileManager::Instance()->ReadUserInfo(isFirstTime); }
void MainManager::InitHardInfo() { _hardInfo = FileManager::Instance()->ReadHardInfo(); }

// FileManager raises saveCount inside _userInfo itself, so the file write has to come before the
// cloud calls for them to find the new count.
void MainManager::WriteUserInfo(bool isGooSave) {
  FileManager::Instance()->WriteUserInfo(_userInfo);
  if (isGooSave) AdaptManager::Instance()->SendGooglePlaySave();
  // Every save goes to the services server too, when one is set (debounced, in the background).
  if (CloudSave::Configured()) CloudSave::Instance()->SaveWritten();
}

void MainManager::WriteHardInfo() { FileManager::Instance()->WriteHardInfo(_hardInfo); }

// Puts an outside record through the same limits as one read from disk, since the methods here
// index its lists. It changes memory only; saving is left to the caller.
void MainManager::ReplaceUserInfo(const UserInfo& info) {
  _userInfo = info;
  SanitizeUserInfo(_userInfo);
}

// Looks for each code anywhere in the tag, case-sensitively, and the first hit wins, so the order
// of the tests is part of the result: "de-it" gives DE because "de" is asked before "it".
// "zh-hans" gives ZH_CH and other "zh" tags ZH_TW. A tag with none of the codes gives EN.
LANGUAGE MainManager::LanguageFromTag(const std::string& tag) {
  auto has = [&](const char* s) { return tag.find(s) != std::string::npos; };
  if (has("ko")) return LANGUAGE::KO;
  if (has("ja")) return LANGUAGE::JA;
  if (has("zh")) return has("hans") ? LANGUAGE::ZH_CH : LANGUAGE::ZH_TW;
  if (has("es")) return LANGUAGE::ES;
  if (has("ru")) return LANGUAGE::RU;
  if (has("pt")) return LANGUAGE::PT;
  if (has("de")) return LANGUAGE::DE;
  if (has("fr")) return LANGUAGE::FR;
  if (has("it")) return LANGUAGE::IT;
  if (has("th")) return LANGUAGE::TH;
  if (has("in")) return LANGUAGE::IN;
  if (has("vi")) return LANGUAGE::VI;
  if (has("hi")) return LANGUAGE::HI;
  if (has("tr")) return LANGUAGE::TR;
  return LANGUAGE::EN;
}

// ---- Stages ----

int MainManager::GetStageCount() const { return MetaInfo::stageCount; }

int MainManager::GetTotalStar() const {
  int total = 0;
  for (int s : _userInfo.starList) total += s;
  return total;
}

// Stage numbers start at 1 and the list at 0. A stage beyond the end of the list has not been
// cleared yet and counts as 0 stars.
int MainManager::GetStageStar(int stageNumber) const {
  if (stageNumber < 1 || stageNumber > static_cast<int>(_userInfo.starList.size())) return 0;
  return _userInfo.starList[static_cast<size_t>(stageNumber - 1)];
}

// Pays points[3] for each clear, plus one entry of the list for each star gained over the old
// best. Going from 1 star to 3 adds points[1] and points[2]; a replay without a better result
// earns points[3] alone.
int MainManager::ClearStage(int stageNumber, int starCount) {
  if (stageNumber < 1 || stageNumber > MetaInfo::stageCount) {
    Log::Error("ClearStage: no stage " + std::to_string(stageNumber));
    return 0;
  }
  // Read before the list is padded, so a first clear counts from 0 and its first star is paid too.
  const int oldStars = GetStageStar(stageNumber);
  while (static_cast<int>(_userInfo.starList.size()) < stageNumber) _userInfo.starList.push_back(1);
  int& entry = _userInfo.starList[static_cast<size_t>(stageNumber - 1)];
  // The best result is kept, so a worse replay takes no stars away. A newly padded entry starts at
  // 1, so a first clear with starCount 0 still leaves one star.
  entry = std::max(entry, std::clamp(starCount, 0, 3));
  const int newStars = GetStageStar(stageNumber);
  const auto& points = MetaInfo::StageRewardPointList;
  int gained = points[3];
  for (int i = oldStars; i < newStars; ++i) gained += points[static_cast<size_t>(i)];
  AddRewardPresentScore(gained);
  WriteUserInfo(true);
  return gained;
}

// Walks the reward road and pays each entry whose end lies above the old points and not above the
// new ones. The list must not be empty and its y values must add up to more than 0, or the walk
// would not end. It does not save; ClearStage does so afterwards.
void MainManager::AddRewardPresentScore(int score) {
  const auto& list = MetaInfo::RewardItemList;
  const long long before = _userInfo.rewardScore;
  _userInfo.rewardScore = economy::AddClamped(_userInfo.rewardScore, score, economy::kMaxRewardScore);
  const long long after = _userInfo.rewardScore;
  long long cycle = 0;
  for (const auto& e : list) cycle += static_cast<long long>(e.y);

  std::vector<int> rewards;
  long long sum = 0;
  size_t i = 0;
  do {
    sum += static_cast<long long>(list[i].y);
    // The lower bound is strict and the upper one is not, so an entry reached exactly is paid
    // once: now, and not again on the next addition.
    if (before < sum && sum <= after) rewards.push_back(static_cast<int>(list[i].x));
    i = (i + 1) % list.size();
  } while (sum <= after);

  for (int x : rewards) {
    // One number carries two kinds of reward: below 10 it is a count of item 0, from 10 up it is
    // an amount of gold.
    if (x < 10) {
      AddItem(0, x);
    } else {
      AddGold(x);
    }
  }
  // Keeps the points inside one pass of the road. With a cycle of 680, 650 points plus 50 make
  // 700: the last entry, ending at 680, is paid and 20 points remain.
  _userInfo.rewardScore = static_cast<std::int32_t>(_userInfo.rewardScore % cycle);
}

void MainManager::EnsureStageGoldEntries(int stageNum) {
  while (static_cast<int>(_userInfo.stageGoldList.size()) < stageNum) _userInfo.stageGoldList.push_back(0);
}

// Each stage has one integer with a bit per coin, set once the coin is taken. A value of 5 has
// bits 0 and 2 set, so coin 1 remains and coin 2 is gone. The index stops at 30 to stay clear of
// the sign bit of a 32-bit value.
bool MainManager::GetStageCoinIsRemain(int stageNum, int itemIndex) {
  if (stageNum < 1 || stageNum > MetaInfo::stageCount || itemIndex < 0 || itemIndex > 30) return false;
  EnsureStageGoldEntries(stageNum);
  return (_userInfo.stageGoldList[static_cast<size_t>(stageNum - 1)] & (1 << itemIndex)) == 0;
}

// Pays without looking at the coin's bit, so the caller has to ask GetStageCoinIsRemain first.
// Gold and bit go into the same save.
void MainManager::GetStageCoinItem(int stageNum, int itemIndex) {
  if (stageNum < 1 || stageNum > MetaInfo::stageCount || itemIndex < 0 || itemIndex > 30) {
    Log::Error("GetStageCoinItem: no coin " + std::to_string(itemIndex) + " in stage " + std::to_string(stageNum));
    return;
  }
  AddGold(MetaInfo::stageCoin);
  EnsureStageGoldEntries(stageNum);
  _userInfo.stageGoldList[static_cast<size_t>(stageNum - 1)] |= (1 << itemIndex);
  WriteUserInfo(false);
}

// ---- Gold and items ----

int MainManager::GetItem(int index) const {
  if (index < 0 || index >= static_cast<int>(_userInfo.itemList.size())) return 0;
  return _userInfo.itemList[static_cast<size_t>(index)];
}

void MainManager::AddItem(int index, int value) {
  if (index < 0 || index >= static_cast<int>(_userInfo.itemList.size())) {
    Log::Error("AddItem: no item " + std::to_string(index));
    return;
  }
  std::int32_t& count = _userInfo.itemList[static_cast<size_t>(index)];
  count = economy::AddClamped(count, value, economy::kMaxItems);
}

bool MainManager::UseItem(int index) {
  // GetItem returns 0 for an index outside the list, so this one test covers both the range and
  // the stock.
  if (GetItem(index) <= 0) return false;
  _userInfo.itemList[static_cast<size_t>(index)] -= 1;
  AudioManager::Instance()->PlaySFX("Sounds/SFX/Sn22", 0, 0, false);
  WriteUserInfo(false);
  return true;
}

bool MainManager::BuyItem(int index) {
  if (index < 0 || index >= static_cast<int>(MetaInfo::ItemList.size())) return false;
  // An offer holds the item index in x, the number of pieces in y and the price in gold in z.
  const glm::vec3 offer = MetaInfo::ItemList[static_cast<size_t>(index)];
  const int price = static_cast<int>(offer.z);
  if (price > _userInfo.gold) return false;
  AddItem(static_cast<int>(offer.x), static_cast<int>(offer.y));
  _userInfo.gold -= price;
  WriteUserInfo(false);
  return true;
}

// ---- Continues ----

int MainManager::ContinueGold(int continueCount) const {
  const auto& list = MetaInfo::ContinueGoldList;
  const int last = static_cast<int>(list.size()) - 1;
  return list[static_cast<size_t>(std::clamp(continueCount, 0, last))];
}

// Counts the zero prices from this continue onward, which is how many free ones are still ahead.
int MainManager::GetFreeContinue(int continueCount) const {
  const auto& list = MetaInfo::ContinueGoldList;
  int free = 0;
  for (int i = std::max(0, continueCount); i < static_cast<int>(list.size()); ++i) {
    if (list[static_cast<size_t>(i)] == 0) ++free;
  }
  return free;
}

// Returns -1 when the gold is short, 2 when a free continue set off a full-screen ad, and 1 for
// any other continue. Only free continues add ad points.
int MainManager::ContinueGame(int continueCount) {
  const int price = ContinueGold(continueCount);
  if (_userInfo.gold < price) return -1;
  if (price <= 0) return SetFullAds(3) ? 2 : 1;
  _userInfo.gold -= price;
  return 1;
}

// ---- Challenge and matches ----

void MainManager::ClearChallenge(int missionCount) {
  AddGold(missionCount);
  WriteUserInfo(false);
}

// Entry 0 feeds the MULTI achievements and leaderboard, entry 1 the challenge ones. The list is
// grown to two entries first, so an older or shorter record can take either.
void MainManager::SetAddScore(int index, int count) {
  while (_userInfo.score.size() < 2) _userInfo.score.push_back(0);
  if (index < 0 || index >= static_cast<int>(_userInfo.score.size())) return;
  std::int32_t& total = _userInfo.score[static_cast<size_t>(index)];
  total = economy::AddClamped(total, count, economy::kMaxScore);
  WriteUserInfo(false);
}

// The upper bound of Random::Range is exclusive, hence the + 1: stages run from 1 to
// multiStageCount.
int MainManager::GetMultiStage() const { return Random::Range(1, MetaInfo::multiStageCount + 1); }

void MainManager::ClearMulti(bool isWin) {
  if (!isWin) return;
  AddGold(MetaInfo::multiReward);
  WriteUserInfo(false);
}

std::string MainManager::GetMultiFakeName() const {
  const auto& names = MetaInfo::multiFakeName;
  const std::string& name = names[static_cast<size_t>(Random::Range(0, static_cast<int>(names.size())))];
  return name + std::to_string(Random::Range(0, MetaInfo::multiFakeNumber + 1));
}

std::string MainManager::GetMultiFakeNation() const {
  const auto& nations = MetaInfo::multiFakeNation;
  return nations[static_cast<size_t>(Random::Range(0, static_cast<int>(nations.size())))];
}

// ---- Buses ----

bool MainManager::GetHaveACar(int carIndex) const {
  if (carIndex < 0 || carIndex >= static_cast<int>(_userInfo.carList.size())) return false;
  return _userInfo.carList[static_cast<size_t>(carIndex)];
}

bool MainManager::SetCarIndex(int carIndex) {
  // The saved garage may be longer than the list of buses the game has, so owning a bus is not
  // enough; it must also exist in playerCarList.
  if (!GetHaveACar(carIndex) || carIndex >= static_cast<int>(MetaInfo::playerCarList.size())) return false;
  _userInfo.carIndex = carIndex;
  AudioManager::Instance()->PlaySFX("Sounds/SFX/Sn12", 0, 0, false);
  WriteUserInfo(false);
  return true;
}

int MainManager::GetCarPrice(int carIndex) const {
  if (carIndex < 0 || carIndex >= static_cast<int>(MetaInfo::playerCarPriceList.size())) return 0;
  return MetaInfo::playerCarPriceList[static_cast<size_t>(carIndex)];
}

bool MainManager::BuyCar(int carIndex) {
  if (carIndex < 0 || carIndex >= static_cast<int>(MetaInfo::playerCarPriceList.size())) return false;
  if (GetHaveACar(carIndex)) return false;
  const int price = GetCarPrice(carIndex);
  if (_userInfo.gold < price) return false;
  AudioManager::Instance()->PlaySFX("Sounds/SFX/Sn10", 0, 0, false);
  _userInfo.gold -= price;
  // The price list may reach beyond the saved garage; the gap is filled with buses not owned.
  if (static_cast<int>(_userInfo.carList.size()) <= carIndex) _userInfo.carList.resize(carIndex + 1, false);
  _userInfo.carList[static_cast<size_t>(carIndex)] = true;
  WriteUserInfo(false);
  return true;
}

// ---- Store review ----

bool MainManager::GetCanReviewPopup() const {
  const auto& list = MetaInfo::ReviewStageList;
  if (_userInfo.reviewCount < 0 || _userInfo.reviewCount >= static_cast<int>(list.size())) return false;
  const int p = list[static_cast<size_t>(_userInfo.reviewCount)];
  if (p >= static_cast<int>(_userInfo.starList.size())) return false;
  return _userInfo.starList[static_cast<size_t>(p)] > 0;
}

void MainManager::SetReview(bool isOk) {
  // An accepted review skips one entry of ReviewStageList, a declined one moves on to the next.
  _userInfo.reviewCount = economy::AddClamped(_userInfo.reviewCount, isOk ? 2 : 1, economy::kMaxReviewCount);
  WriteUserInfo(false);
}

// ---- Settings ----

void MainManager::SetAudioBgm(bool isOn) {
  _hardInfo.sound_bgm = isOn;
  AudioManager::Instance()->SetVolumeBGM(isOn ? 1.0f : 0.0f);
  WriteHardInfo();
}

void MainManager::SetAudioEff(bool isOn) {
  _hardInfo.sound_eff = isOn;
  AudioManager::Instance()->SetVolumeSFX(isOn ? 1.0f : 0.0f);
  WriteHardInfo();
}

void MainManager::SetControlType(int type) {
  _hardInfo.controlType = type;
  WriteHardInfo();
}

void MainManager::SetAgreeKr(bool isAgree) {
  _hardInfo.isAgreeKr = isAgree;
  WriteHardInfo();
}

// ---- Time reward ----

bool MainManager::GetCanGetTimeReward() const {
  if (_userInfo.lastAccessTimeReward == 0) return true;
  const std::int64_t elapsed = LocalNowTicks() - _userInfo.lastAccessTimeReward;
  return elapsed > static_cast<std::int64_t>(MetaInfo::timeRewarDealyTime) * kTicksPerSecond;
}

bool MainManager::GetTimeReward() {
  if (!GetCanGetTimeReward()) return false;
  // The new time and the gold go into one save, so the wait restarts together with the payment.
  _userInfo.lastAccessTimeReward = LocalNowTicks();
  AddGold(MetaInfo::TimeRewardGold);
  WriteUserInfo(false);
  return true;
}

// ---- Ads ----

void MainManager::SetVideoAds(bool isReady, int index) {
  if (index == 0) adsVideoReady1 = isReady;
  if (index == 1) adsVideoReady2 = isReady;
}

bool MainManager::ShowVideoAds() {
  if (!GetReadyVideoAds()) return false;
  // Cleared before the ad call, so a readiness report made through SetVideoAds during that call is
  // not overwritten.
  adsVideoReady1 = false;
  AdmobManager::Instance()->showRewardAd();
  return true;
}

// Adds the points of one event and shows an ad when the sum reaches adsFullShowPoint; true means
// that an ad was asked for. A negative or too large pointType adds nothing.
bool MainManager::SetFullAds(int pointType) {
  const auto& review = MetaInfo::ReviewStageList;
  // While review entries are left, points only count once the stage of the next entry has a star,
  // the same condition that opens the review popup. After the last entry this gate falls away.
  if (_userInfo.reviewCount < static_cast<int>(review.size())) {
    const int p = review[static_cast<size_t>(std::max(0, _userInfo.reviewCount))];
    if (static_cast<int>(_userInfo.starList.size()) <= p) return false;
    if (pointType < 0 || _userInfo.starList[static_cast<size_t>(p)] <= 0) return false;
  } else if (pointType < 0) {
    return false;
  }
  if (pointType >= static_cast<int>(MetaInfo::adsFullAddPointList.size())) return false;
  adsFullPoint += MetaInfo::adsFullAddPointList[static_cast<size_t>(pointType)];
  if (adsFullPoint < MetaInfo::adsFullShowPoint) return false;
  // Points above the threshold are dropped, not carried over to the next ad.
  adsFullPoint = 0;
  AdmobManager::Instance()->fullOnlyView();
  return true;
}

// ---- Play services ----

namespace {
int ScoreEntry(const UserInfo& info, size_t i) { return i < info.score.size() ? info.score[i] : 0; }

// Each call unlocks every threshold reached so far, not just the newest, so an unlock missed
// earlier is made up for. With 12 stages, STAGE1 and STAGE10 are unlocked and STAGE400 gets 12 as
// its step count, the total and not the increase.
void CheckGroup(int count, std::initializer_list<std::pair<ACHIEVEMENT, int>> unlocks, ACHIEVEMENT stepped) {
  GPGSManager* gpgs = GPGSManager::Instance();
  for (const auto& [id, threshold] : unlocks) {
    if (count >= threshold) gpgs->unlockAchievement(static_cast<int>(id));
  }
  gpgs->setStepAchievement(static_cast<int>(stepped), count);
}
}  // namespace

void MainManager::CheckStageAchievements() {
  // The length of starList stands for the number of stages reached, since ClearStage grows it up
  // to the stage cleared.
  CheckGroup(static_cast<int>(_userInfo.starList.size()),
             {{ACHIEVEMENT::STAGE1, 1}, {ACHIEVEMENT::STAGE10, 10}, {ACHIEVEMENT::STAGE50, 50},
              {ACHIEVEMENT::STAGE100, 100}, {ACHIEVEMENT::STAGE200, 200}, {ACHIEVEMENT::STAGE300, 300}},
             ACHIEVEMENT::STAGE400);
}

void MainManager::CheckMultiAchievements() {
  CheckGroup(ScoreEntry(_userInfo, 0),
             {{ACHIEVEMENT::MULTI1, 1}, {ACHIEVEMENT::MULTI5, 5}, {ACHIEVEMENT::MULTI10, 10}, {ACHIEVEMENT::MULTI50, 50}},
             ACHIEVEMENT::MULTI100);
}

void MainManager::CheckChallengeAchievements() {
  CheckGroup(ScoreEntry(_userInfo, 1),
             {{ACHIEVEMENT::CHAL1, 1}, {ACHIEVEMENT::CHAL100, 100}, {ACHIEVEMENT::CHAL500, 500},
              {ACHIEVEMENT::CHAL1000, 1000}, {ACHIEVEMENT::CHAL5000, 5000}},
             ACHIEVEMENT::CHAL10000);
}

// Type 0 checks stages, 1 matches, 2 challenges and -1 all three; other values do nothing.
void MainManager::CheckAchievement(int type) {
  if (type == 0 || type == -1) CheckStageAchievements();
  if (type == 1 || type == -1) CheckMultiAchievements();
  if (type == 2 || type == -1) CheckChallengeAchievements();
}

// Uses the same type numbers as CheckAchievement, but type 0 reports the sum of stars and not the
// number of stages.
void MainManager::CheckLeaderboard(int type) {
  GPGSManager* gpgs = GPGSManager::Instance();
  if (type == 0 || type == -1) gpgs->reportLeaderboard(static_cast<int>(LEADERBOARD::STAR), GetTotalStar());
  if (type == 1 || type == -1) gpgs->reportLeaderboard(static_cast<int>(LEADERBOARD::MULTI), ScoreEntry(_userInfo, 0));
  if (type == 2 || type == -1)
    gpgs->reportLeaderboard(static_cast<int>(LEADERBOARD::CHALLENGE), ScoreEntry(_userInfo, 1));
}

}  // namespace dm::game
