/*
 * Holds the player's profile, achievements and leaderboard bests in memory and mirrors them to one
 * JSON file. Initialize comes first: it resets the state, makes an entry for each configured id,
 * and lets Load fill those entries from the file. After that, a call that changes something
 * updates the maps and Save rewrites the whole store. Results reach the caller through Deliver, on
 * the game thread. Until a sign-in has succeeded or been restored from the file, progress and
 * scores are refused.
 */
#include "engine/platform/desktop/LocalPlayServices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextCut.h"
#include "engine/json/Json.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformSystem.h"

namespace dm {
namespace {

// Bounds both the file read in Load and the JSON parse in ParseStore.
constexpr std::size_t kMaxStoreBytes = 1u << 20;
constexpr std::size_t kMaxNameBytes = 64;

std::int64_t NowUnixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The text is "local-" and 16 hex digits: 22 characters and the terminator, which fits the 24-byte
// buffer. The clock is mixed into the seed beside the random device's values.
std::string NewPlayerId() {
  std::random_device device;
  std::mt19937_64 engine((static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                         static_cast<std::uint64_t>(NowUnixMs()));
  char text[24] = {};
  std::snprintf(text, sizeof text, "local-%016llx", static_cast<unsigned long long>(engine()));
  return text;
}

// The limit counts bytes, not characters, and applies to new names as well as those read from the
// file.
std::string CutName(const std::string& name) { return CutUtf8(name, kMaxNameBytes); }

// A static inside the function is built on first use, so Current and SetCurrent can be called from
// other static initialisers.
std::unique_ptr<PlayServicesClient>& Slot() {
  static std::unique_ptr<PlayServicesClient> client;
  return client;
}

}  // namespace

// A client made here still needs Initialize. The reference holds only until SetCurrent puts
// another client in the slot.
PlayServicesClient& PlayServicesClient::Current() {
  std::unique_ptr<PlayServicesClient>& client = Slot();
  if (!client) client = std::make_unique<LocalPlayServices>();
  return *client;
}

// Destroys the previous client. Setting null empties the slot, and the next Current then makes a
// new local client.
void PlayServicesClient::SetCurrent(std::unique_ptr<PlayServicesClient> client) { Slot() = std::move(client); }

LocalPlayServices::LocalPlayServices(std::string path) : path_(std::move(path)) {}

// The path is worked out on first use and kept, hence the mutable member; Initialize clears it so
// that a changed data folder is noticed.
const std::string& LocalPlayServices::FilePath() const {
  if (resolvedPath_.empty()) resolvedPath_ = path_.empty() ? DataFolder::File("playservices.json") : path_;
  return resolvedPath_;
}

void LocalPlayServices::Initialize(const PlayServicesConfig& config) {
  // Start from the file alone: a second Initialize (or another data folder) forgets what was held.
  config_ = config;
  resolvedPath_.clear();
  signedIn_ = false;
  hasProfile_ = false;
  profile_ = PlayerProfile{};
  achievements_.clear();
  leaderboards_.clear();
  // The entries must exist before Load, because ReadStore fills only ids it finds in the maps.
  for (const AchievementDefinition& def : config_.achievements) {
    AchievementState& state = achievements_[def.id];
    state.id = def.id;
    // A total of 0, also used for a negative one, marks an achievement without steps, which
    // SetStepsAtLeast refuses.
    state.totalSteps = std::max(0, def.totalSteps);
  }
  for (const std::string& id : config_.leaderboards) leaderboards_[id].id = id;
  Load();
  initialised_ = true;
  if (config_.debugLog) Log::Info("LocalPlayServices: store " + FilePath());
}

// The result is queued rather than handed over inside the call, so the caller's own code finishes
// before its callback runs. An empty callback is dropped.
void LocalPlayServices::Deliver(Completion done, bool success) {
  if (!done) return;
  PlatformSystem::Get()->RunOnGameThread([done = std::move(done), success] { done(success); });
}

void LocalPlayServices::Authenticate(bool silent, Completion done) {
  if (!initialised_) {
    Log::Warning("LocalPlayServices: Authenticate before Initialize");
    Deliver(std::move(done), false);
    return;
  }
  if (silent) {
    // Like a phone: a silent sign-in only brings back a player who chose to sign in.
    Deliver(std::move(done), signedIn_ && hasProfile_);
    return;
  }
  // A player who signed out still has a profile, so signing in again keeps the same id and name.
  if (!hasProfile_) {
    profile_.playerId = NewPlayerId();
    profile_.displayName = CutName(config_.defaultDisplayName.empty() ? "Player" : config_.defaultDisplayName);
    hasProfile_ = true;
  }
  signedIn_ = true;
  Save();
  Deliver(std::move(done), true);
}

// Only the flag changes: the profile and progress stay in memory and in the file, ready for the
// next sign-in.
void LocalPlayServices::SignOut() {
  if (!signedIn_) return;
  signedIn_ = false;
  Save();
}

// Only 100 or more changes the state. A lower value for a known id reports success and stores
// nothing, and a repeated 100 keeps the first unlock time.
void LocalPlayServices::ReportProgress(const std::string& achievementId, double progress, Completion done) {
  auto it = achievements_.find(achievementId);
  if (!signedIn_ || it == achievements_.end()) {
    Deliver(std::move(done), false);
    return;
  }
  AchievementState& state = it->second;
  if (progress >= 100.0 && !state.unlocked) {
    state.unlocked = true;
    state.unlockedAtUnixMs = NowUnixMs();
    if (state.totalSteps > 0) state.currentSteps = state.totalSteps;
    Save();
  }
  Deliver(std::move(done), true);
}

// Steps never go down. With 4 of 10 steps done, a call with 3 changes nothing yet succeeds, 7
// stores 7, and 25 is cut to 10 and unlocks.
void LocalPlayServices::SetStepsAtLeast(const std::string& achievementId, int steps, Completion done) {
  auto it = achievements_.find(achievementId);
  if (!signedIn_ || it == achievements_.end() || it->second.totalSteps <= 0 || steps <= 0) {
    Deliver(std::move(done), false);
    return;
  }
  AchievementState& state = it->second;
  const int wanted = std::min(steps, state.totalSteps);
  if (wanted > state.currentSteps) {
    state.currentSteps = wanted;
    // An achievement loaded as unlocked may have steps left if its total has grown since; it keeps
    // its first unlock time.
    if (wanted >= state.totalSteps && !state.unlocked) {
      state.unlocked = true;
      state.unlockedAtUnixMs = NowUnixMs();
    }
    Save();
  }
  Deliver(std::move(done), true);
}

void LocalPlayServices::ReportScore(const std::string& leaderboardId, std::int64_t score, Completion done) {
  auto it = leaderboards_.find(leaderboardId);
  if (!signedIn_ || it == leaderboards_.end()) {
    Deliver(std::move(done), false);
    return;
  }
  LeaderboardScore& board = it->second;
  // Higher is better, and an equal score keeps the earlier time. hasScore lets a first score of 0
  // or below be stored.
  if (!board.hasScore || score > board.bestScore) {
    board.hasScore = true;
    board.bestScore = score;
    board.submittedAtUnixMs = NowUnixMs();
    Save();
  }
  Deliver(std::move(done), true);
}

void LocalPlayServices::ShowAchievementsUI() {
  ++achievementsUiShown_;
  if (onShowAchievements) onShowAchievements();
}

void LocalPlayServices::ShowLeaderboardsUI() {
  ++leaderboardsUiShown_;
  if (onShowLeaderboards) onShowLeaderboards();
}

// Walks the configuration rather than the map, so the list comes in the configured order and not
// sorted by id.
std::vector<AchievementState> LocalPlayServices::Achievements() const {
  std::vector<AchievementState> list;
  for (const AchievementDefinition& def : config_.achievements) {
    auto it = achievements_.find(def.id);
    if (it != achievements_.end()) list.push_back(it->second);
  }
  return list;
}

std::vector<LeaderboardScore> LocalPlayServices::Leaderboards() const {
  std::vector<LeaderboardScore> list;
  for (const std::string& id : config_.leaderboards) {
    auto it = leaderboards_.find(id);
    if (it != leaderboards_.end()) list.push_back(it->second);
  }
  return list;
}

void LocalPlayServices::Load() {
  const RecoveredFile found = ReadWithRecovery(
      FilePath(), [this](const std::string& text, std::string& why) { return ParseStore(text, why); },
      kMaxStoreBytes);
  // The file was broken and has been set aside: put the good copy back in its place.
  if (found.source == RecoveredFile::Source::Backup) Save();
  // A missing file is simply a first run and gets no warning.
  if (found.source == RecoveredFile::Source::Nothing && found.file.status != FileRead::Status::Missing) {
    Log::Warning("LocalPlayServices: no usable backup; starting signed out with no progress");
  }
}

bool LocalPlayServices::ParseStore(const std::string& text, std::string& why) {
  nlohmann::json root;
  std::string problem;
  if (!ParseJson(text, root, &problem, kMaxStoreBytes) || !root.is_object()) {
    why = problem.empty() ? "not a JSON object" : problem;
    return false;
  }
  // A member of the wrong type (a string where a number belongs) makes value() throw: the
  // store then counts as unreadable, like one that is not JSON.
  try {
    return ReadStore(root);
  } catch (const nlohmann::json::exception& e) {
    why = std::string("a member of the wrong type (") + e.what() + ")";
    return false;
  }
}

bool LocalPlayServices::ReadStore(const nlohmann::json& root) {
  // value() returns a copy, which the const reference keeps alive. A missing member gives a null
  // value, fails is_object() and leaves the defaults.
  const nlohmann::json& profile = root.value("profile", nlohmann::json());
  if (profile.is_object() && profile.value("playerId", std::string()).size() > 0) {
    hasProfile_ = true;
    profile_.playerId = CutName(profile.value("playerId", std::string()));
    profile_.displayName = CutName(profile.value("displayName", std::string("Player")));
  }
  // A stored sign-in without a usable profile counts as signed out.
  signedIn_ = hasProfile_ && root.value("signedIn", false);
  const nlohmann::json& achievements = root.value("achievements", nlohmann::json());
  if (achievements.is_object()) {
    for (auto it = achievements.begin(); it != achievements.end(); ++it) {
      auto known = achievements_.find(it.key());
      if (known == achievements_.end() || !it->is_object()) continue;  // ids no longer in the game
      AchievementState& state = known->second;
      const int steps = it->value("steps", 0);
      // The total may have changed since the file was written: 12 stored steps of a total that is
      // now 10 become 10.
      state.currentSteps = std::clamp(steps, 0, state.totalSteps);
      state.unlocked = it->value("unlocked", false);
      state.unlockedAtUnixMs = state.unlocked ? it->value("unlockedAt", std::int64_t{0}) : 0;
    }
  }
  const nlohmann::json& boards = root.value("leaderboards", nlohmann::json());
  if (boards.is_object()) {
    for (auto it = boards.begin(); it != boards.end(); ++it) {
      auto known = leaderboards_.find(it.key());
      // contains() must come before the lookup, since operator[] on a const object requires the
      // key to exist.
      if (known == leaderboards_.end() || !it->is_object() || !it->contains("best")) continue;
      const nlohmann::json& best = (*it)["best"];
      // A best score that is not an integer skips this board alone, whereas a wrongly typed "at"
      // throws and rejects the store.
      if (!best.is_number_integer()) continue;
      known->second.hasScore = true;
      known->second.bestScore = best.get<std::int64_t>();
      known->second.submittedAtUnixMs = it->value("at", std::int64_t{0});
    }
  }
  return true;
}

void LocalPlayServices::Save() const {
  nlohmann::ordered_json root;
  root["version"] = 1;
  if (hasProfile_) root["profile"] = {{"playerId", profile_.playerId}, {"displayName", profile_.displayName}};
  root["signedIn"] = signedIn_;
  nlohmann::ordered_json achievements = nlohmann::ordered_json::object();
  for (const auto& [id, state] : achievements_) {
    // Untouched achievements are left out; Initialize recreates them with the same values.
    if (state.currentSteps == 0 && !state.unlocked) continue;
    achievements[id] = {{"steps", state.currentSteps}, {"unlocked", state.unlocked}, {"unlockedAt", state.unlockedAtUnixMs}};
  }
  root["achievements"] = std::move(achievements);
  nlohmann::ordered_json boards = nlohmann::ordered_json::object();
  for (const auto& [id, board] : leaderboards_) {
    if (board.hasScore) boards[id] = {{"best", board.bestScore}, {"at", board.submittedAtUnixMs}};
  }
  root["leaderboards"] = std::move(boards);

  const std::string& file = FilePath();
  // With the replace handler, invalid UTF-8 in a name becomes a replacement character instead of
  // making dump() throw.
  const std::string text = root.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // A failed write costs nothing in memory, and the next Save writes the full state again.
  if (!WriteFileAtomically(file, text, FileBackup::Keep)) Log::Warning("LocalPlayServices: progress not saved to " + file);
}

}  // namespace dm
