#pragma once
// The one reader and writer of the player's files in the persistent data folder.
// Every write is atomic and keeps the previous copy as "<name>.bak" (engine/platform/
// AtomicFile). A record that cannot be read is recovered from that copy, or set aside for a
// human to look at; it is never silently replaced by a first-run record.
#include <string>
#include <vector>

#include "engine/core/MonoSingleton.h"
#include "engine/platform/AtomicFile.h"
#include "game/match/RecordCar.h"
#include "game/progress/HardWareInfo.h"
#include "game/progress/UserInfo.h"
#include "game/ui/Language.h"

namespace dm::game {

class FileManager : public MonoSingleton<FileManager> {
 public:
  static constexpr const char* kUserInfoPath = "/Json/userInfo.json";
  static constexpr const char* kHardInfoPath = "/Json/hardwareInfo.json";
  static constexpr const char* kUuidPath = "/Json/uuid";

  // The persistent data folder every path is relative to; the app sets it at start.
  static void SetBaseFolder(std::string folder);
  static const std::string& BaseFolder();

  // The whole text of base folder + path, or "" when it cannot be read.
  std::string ReadFile(const std::string& path);
  // Writes the text atomically; false (and a log line) when it could not be written, in
  // which case the old file is untouched.
  bool WriteFile(const std::string& text, const std::string& path);

  UserInfo ReadUserInfo(bool& isFirst);
  // Raises saveCount on the record passed in, then writes it.
  bool WriteUserInfo(UserInfo& userInfo);
  HardWareInfo ReadHardInfo();
  bool WriteHardInfo(const HardWareInfo& info);
  std::string ReadUUID();
  bool WriteUUID(const std::string& uuid);

  // A built-in ghost record of race map `index`, in world units: record
  // MetaInfo::multiGhostIndex in record-debug mode, else one of the three at random. An
  // empty record when there is none.
  RecordCar ReadRecordCar(int index);
  // Writes the drive as the first free record file "/Json/recordData/<index>_<k>.json"
  // (record-debug mode); the record is turned into its stored x10 integer form in place.
  // An existing record file is never overwritten.
  bool WriteRecordCar(RecordCar& recordCar, int index);

  // The localised sentences of one language from the "Json/textData" resource.
  std::vector<std::string> ReadText(LANGUAGE languageCode);

 private:
  // Reads a record file: the file itself if it parses, else its backup; false when neither
  // does. An unreadable file is moved aside.
  template <class R> bool ReadRecord(const std::string& path, R& record);
  // The log lines of a failed read; also makes sure "/Json" exists for the first save.
  void ReportReadFailure(const std::string& file, const FileRead& read) const;
  std::string FullPath(const std::string& path) const;
};

// Makes the user record safe to index: lists at least as long as the game needs, the bus
// number inside the garage.
void SanitizeUserInfo(UserInfo& info);

}  // namespace dm::game
