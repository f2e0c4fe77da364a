#include "game/progress/FileManager.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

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
std::string& BaseFolderRef() {
  static std::string folder = ".";
  return folder;
}

// Writes all of `text` to a new file and forces it to the disk.
bool WriteDurably(const std::string& file, const std::string& text, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

std::string ReadWhole(const fs::path& file, bool& ok) {
  std::ifstream in(file, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

void FileManager::SetBaseFolder(std::string folder) { BaseFolderRef() = std::move(folder); }
const std::string& FileManager::BaseFolder() { return BaseFolderRef(); }

std::string FileManager::FullPath(const std::string& path) const { return BaseFolder() + path; }

std::string FileManager::ReadFile(const std::string& path) {
  const fs::path file = FullPath(path);
  bool ok = false;
  std::string text = ReadWhole(file, ok);
  if (ok) return text;
  const std::string message = "Could not find file \"" + file.string() + "\"";
  Log::Info("The file could not be read:");
  Log::Info(message);
  std::error_code ec;
  fs::create_directories(FullPath("/Json"), ec);
  return {};
}

bool FileManager::WriteFile(const std::string& text, const std::string& path) {
  const fs::path file = FullPath(path);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temp = file.string() + ".tmp";
  std::string error;
  if (!WriteDurably(temp, text, error)) {
    Log::Error("Could not save " + file.string() + ": " + error + " (the previous copy is kept)");
    fs::remove(temp, ec);
    return false;
  }
  // The copy being replaced becomes the backup; a crash between the two renames leaves
  // that backup, which reading falls back to.
  if (fs::exists(file, ec)) {
    fs::rename(file, file.string() + ".bak", ec);
    if (ec) Log::Warning("Could not keep a backup of " + file.string() + ": " + ec.message());
  }
  fs::rename(temp, file, ec);
  if (ec) {
    Log::Error("Could not save " + file.string() + ": " + ec.message());
    return false;
  }
  SyncFolder(file.parent_path());
  return true;
}

template <class R>
FileManager::Recovery FileManager::ReadRecord(const std::string& path, R& record) {
  const std::string text = ReadFile(path);
  std::string error;
  if (!text.empty() && JsonUtility::FromJson(text, record, &error)) return Recovery::Loaded;

  const fs::path file = FullPath(path);
  const fs::path backup = file.string() + ".bak";
  bool backupRead = false;
  std::string backupError;
  const std::string backupText = ReadWhole(backup, backupRead);
  R fromBackup = record;
  const bool backupGood = backupRead && !backupText.empty() && JsonUtility::FromJson(backupText, fromBackup, &backupError);

  if (!text.empty()) {
    // A file that is there but broken is kept for inspection, never overwritten.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const fs::path aside = file.string() + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(file, aside, ec);
    Log::Error("Saved file " + file.string() + " is unreadable (" + error + "); moved it to " + aside.string());
  }
  if (backupGood) {
    record = fromBackup;
    Log::Warning("Recovered " + file.string() + " from its backup copy");
    return Recovery::FromBackup;
  }
  return text.empty() ? Recovery::Missing : Recovery::SetAside;
}

UserInfo FileManager::ReadUserInfo(bool& isFirst) {
  UserInfo info;
  const Recovery r = ReadRecord(kUserInfoPath, info);
  isFirst = r == Recovery::Missing || r == Recovery::SetAside;
  if (isFirst) info = UserInfo{};
  SanitizeUserInfo(info);
  return info;
}

bool FileManager::WriteUserInfo(UserInfo& userInfo) {
  userInfo.saveCount = economy::AddClamped(userInfo.saveCount, 1, economy::kMaxSaveCount);
  return WriteFile(JsonUtility::ToJson(userInfo), kUserInfoPath);
}

HardWareInfo FileManager::ReadHardInfo() {
  HardWareInfo info;
  const Recovery r = ReadRecord(kHardInfoPath, info);
  if (r == Recovery::Missing || r == Recovery::SetAside) info = HardWareInfo{};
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

void SanitizeUserInfo(UserInfo& info) {
  if (info.itemList.empty()) info.itemList.push_back(0);
  if (info.carList.size() < UserInfo::kBusCount) info.carList.resize(UserInfo::kBusCount, false);
  if (!info.carList.empty()) info.carList[0] = true;  // the first bus is always the player's
  if (info.carIndex < 0 || info.carIndex >= UserInfo::kBusCount ||
      !info.carList[static_cast<size_t>(info.carIndex)]) {
    Log::Warning("Saved bus number " + std::to_string(info.carIndex) + " is not an owned bus; using bus 0");
    info.carIndex = 0;
  }
  for (std::int32_t& stars : info.starList) stars = std::max<std::int32_t>(0, std::min<std::int32_t>(stars, 3));
  // Counters beyond what play can reach are cut to the economy's maxima, so no later sum
  // overflows.
  const auto clampCounter = [](std::int32_t& value, std::int32_t max, const char* name) {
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
  if (info.lastAccessTimeReward < 0 || info.lastAccessTimeReward > economy::kMaxTicks) {
    Log::Warning("Saved time-reward time " + std::to_string(info.lastAccessTimeReward) + " is out of range; reset");
    info.lastAccessTimeReward = 0;
  }
}

}  // namespace dm::game
