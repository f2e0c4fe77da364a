/*
 * Loads and stores the player's files below one base folder. JSON records go through ReadRecord,
 * which can fall back to a backup, while the UUID and the drive records are read as plain text
 * without recovery. A loaded user record then passes through SanitizeUserInfo, so the rest of the
 * game can index its lists and add to its counters. The base folder is shared static state and has
 * to be set before the first read or write.
 */
#include "game/progress/FileManager.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/json/JsonUtility.h"
#include "engine/resources/Resources.h"
#include "game/progress/EconomyLimits.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/TextData.h"

namespace dm::game {
namespace fs = std::filesystem;

namespace {
// A function-local static is built on first use, so the folder is ready even for a caller that
// runs during static initialisation.
std::string& BaseFolderRef() {
  static std::string folder = ".";
  return folder;
}

// The player's files are a few kilobytes; anything near this is not a save.
constexpr std::uintmax_t kMaxSaveBytes = 1u << 20;
}  // namespace

void FileManager::SetBaseFolder(std::string folder) { BaseFolderRef() = std::move(folder); }
const std::string& FileManager::BaseFolder() { return BaseFolderRef(); }

// Plain concatenation: the path must bring its own leading slash, as in "." + "/Json/uuid" giving
// "./Json/uuid".
std::string FileManager::FullPath(const std::string& path) const { return BaseFolder() + path; }

void FileManager::ReportReadFailure(const std::string& file, const FileRead& read) const {
  const std::string message =
      read.status == FileRead::Status::Missing ? "Could not find file \"" + file + "\"" : file + ": " + read.error;
  Log::Info("The file could not be read:");
  Log::Info(message);
  std::error_code ec;
  // The error code overload does not throw for a file system error; a folder that cannot be made
  // shows up when the next write fails.
  fs::create_directories(FullPath("/Json"), ec);
}

// An empty file and an unreadable one both come back as "", so callers can only test for text or
// no text.
std::string FileManager::ReadFile(const std::string& path) {
  const std::string file = FullPath(path);
  FileRead read = ReadFileChecked(file, kMaxSaveBytes);
  if (read.ok()) return std::move(read.text);
  ReportReadFailure(file, read);
  return {};
}

bool FileManager::WriteFile(const std::string& text, const std::string& path) {
  return WriteFileAtomically(FullPath(path), text, FileBackup::Keep);
}

// The lambda decides whether a text counts as readable: ReadWithRecovery can offer it the file and
// then the backup, and only a text that parses is accepted.
template <class R>
bool FileManager::ReadRecord(const std::string& path, R& record) {
  const std::string file = FullPath(path);
  const R initial = record;
  const RecoveredFile found = ReadWithRecovery(
      file,
      [&](const std::string& text, std::string& why) {
        // Each attempt starts from the caller's initial values, so fields filled by a half-parsed
        // file cannot leak into the result of the next attempt.
        R candidate = initial;
        if (!JsonUtility::FromJson(text, candidate, &why)) return false;
        record = std::move(candidate);
        return true;
      },
      kMaxSaveBytes);
  // Logged even when the backup supplied the record, because the main file still failed.
  if (!found.file.ok()) ReportReadFailure(file, found.file);
  return found.source != RecoveredFile::Source::Nothing;
}

// isFirst is true only when neither the file nor its backup gave a record. Sanitizing runs on the
// fresh record too, which gives it its first bus and item entry.
UserInfo FileManager::ReadUserInfo(bool& isFirst) {
  UserInfo info;
  isFirst = !ReadRecord(kUserInfoPath, info);
  if (isFirst) info = UserInfo{};
  SanitizeUserInfo(info);
  return info;
}

bool FileManager::WriteUserInfo(UserInfo& userInfo) {
  // The count goes up before the text is made, so the file holds the new number. At kMaxSaveCount
  // it stays put.
  userInfo.saveCount = economy::AddClamped(userInfo.saveCount, 1, economy::kMaxSaveCount);
  return WriteFile(JsonUtility::ToJson(userInfo), kUserInfoPath);
}

HardWareInfo FileManager::ReadHardInfo() {
  HardWareInfo info;
  if (!ReadRecord(kHardInfoPath, info)) info = HardWareInfo{};
  return info;
}

bool FileManager::WriteHardInfo(const HardWareInfo& info) { return WriteFile(JsonUtility::ToJson(info), kHardInfoPath); }

std::string FileManager::ReadUUID() { return ReadFile(kUuidPath); }

bool FileManager::WriteUUID(const std::string& uuid) { return WriteFile(uuid, kUuidPath); }

RecordCar FileManager::ReadRecordCar(int index) {
  const int number = MetaInfo::debugRecord ? MetaInfo::multiGhostIndex : Random::Range(0, kBuiltInRecordsPerMap);
  return LoadBuiltInRecord(index, number);
}

bool FileManager::WriteRecordCar(RecordCar& recordCar, int index) {
  // Far more files than anyone records by hand; a bound keeps a full folder from looping.
  constexpr int kMaxRecordFiles = 1000;
  PrepareRecordFile(recordCar);
  const std::string text = RecordCarToJson(recordCar);
  for (int k = 0; k < kMaxRecordFiles; ++k) {
    const std::string path = "/Json/recordData/" + BuiltInRecordName(index, k) + ".json";
    // No text means the slot is free: with records 0 and 1 present, the drive is written as k = 2.
    if (ReadFile(path).empty()) return WriteFile(text, path);
  }
  Log::Error("Drive record files of map " + std::to_string(index) + " are all taken; the drive is not written");
  return false;
}

std::vector<std::string> FileManager::ReadText(LANGUAGE languageCode) {
  auto asset = Resources::Load<TextAsset>("Json/textData");
  TextData data;
  if (!asset || !JsonUtility::FromJson(asset->text, data)) {
    Log::Error("The text resource Json/textData could not be read");
    return {};
  }
  return data.GetLanguage(languageCode);
}

// The order matters: the garage is grown first, so that bus 0 can be marked as owned and carIndex
// can then be looked up in it.
void SanitizeUserInfo(UserInfo& info) {
  if (info.itemList.empty()) info.itemList.push_back(0);
  if (info.carList.size() < UserInfo::kBusCount) info.carList.resize(UserInfo::kBusCount, false);
  if (!info.carList.empty()) info.carList[0] = true;  // the first bus is always the player's
  if (info.carIndex < 0 || info.carIndex >= UserInfo::kBusCount ||
      !info.carList[static_cast<size_t>(info.carIndex)]) {
    Log::Warning("Saved bus number " + std::to_string(info.carIndex) + " is not an owned bus; using bus 0");
    info.carIndex = 0;
  }
  // Stars end up in 0 to 3: a saved 7 becomes 3 and -1 becomes 0.
  for (std::int32_t& stars : info.starList) stars = std::max<std::int32_t>(0, std::min<std::int32_t>(stars, 3));
  // Counters beyond what play can reach are cut to the economy's maxima, so no later sum
  // overflows.
  const auto clampCounter = [](std::int32_t& value, std::int32_t max, const char* name) {
    // For gold, -50 becomes 0 and 2,000,000,000 becomes 999,999,999.
    const std::int32_t kept = std::clamp(value, 0, max);
    if (kept != value) Log::Warning(std::string("Saved ") + name + " " + std::to_string(value) + " is out of range; kept " + std::to_string(kept));
    value = kept;
  };
  clampCounter(info.saveCount, economy::kMaxSaveCount, "save count");
  clampCounter(info.gold, economy::kMaxGold, "gold");
  for (std::int32_t& count : info.itemList) clampCounter(count, economy::kMaxItems, "item count");
  for (std::int32_t& total : info.score) clampCounter(total, economy::kMaxScore, "score");
  clampCounter(info.rewardScore, economy::kMaxRewardScore, "reward score");
  clampCounter(info.reviewCount, economy::kMaxReviewCount, "review count");
  // Reset and not clamped: 0 makes the time reward available at once, while a time clamped to
  // kMaxTicks would hold it back for good.
  if (info.lastAccessTimeReward < 0 || info.lastAccessTimeReward > economy::kMaxTicks) {
    Log::Warning("Saved time-reward time " + std::to_string(info.lastAccessTimeReward) + " is out of range; reset");
    info.lastAccessTimeReward = 0;
  }
}

}  // namespace dm::game
