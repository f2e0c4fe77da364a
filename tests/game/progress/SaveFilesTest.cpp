/*
 * Checks how the user record and the device record survive on disk, including a stop or damage at
 * a bad moment. A write goes to a temporary file first, the previous save becomes the .bak, and
 * renaming then puts the new one in place. A read tries the main file, then the backup, then
 * first-run values, and reports through `first` which kind of start it was. The tests build each
 * broken state by editing the files and then read through FileManager.
 */
#include <algorithm>
#include <filesystem>

#include "engine/json/JsonUtility.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/support/GameTestFixture.h"

namespace dm::game {
namespace {

using testing::GameTest;
// The save as exact text. Member order, the absence of spaces and the sixteen bus flags are all
// part of the comparison, so a new field in UserInfo changes this string.
constexpr const char* kFirstSave =
    R"({"saveCount":1,"gold":100,"itemList":[3],"score":[0,0],"everydayEventIndex":0,"rewardScore":0,)"
    R"("reviewCount":0,"lastAccessTimeReward":0,"carIndex":0,"carList":[true,false,false,false,false,false,)"
    R"(false,false,false,false,false,false,false,false,false,false],"stageGoldList":[],"starList":[]})";

class SaveFilesTest : public GameTest {};

TEST_F(SaveFilesTest, FreshStartThenExactFirstSaveText) {
  MainManager* mm = MainManager::Instance();
  EXPECT_TRUE(mm->isFirstTime);
  EXPECT_EQ(mm->GetUserGold(), 100);
  EXPECT_EQ(mm->GetItem(0), 3);
  EXPECT_TRUE(mm->GetHaveACar(0));
  EXPECT_EQ(mm->GetCarIndex(), 0);
  EXPECT_TRUE(mm->GetAudioBgm());
  EXPECT_EQ(mm->GetHardWareInfo().cameraType, 1);
  EXPECT_TRUE(std::filesystem::is_directory(DataPath("/Json")));
  // Nothing is written until something changes.
  EXPECT_FALSE(DataExists("/Json/userInfo.json"));
  EXPECT_FALSE(DataExists("/Json/hardwareInfo.json"));

  // Each write counts up before it saves: the first file holds 1, the second 2.
  mm->WriteUserInfo(false);
  EXPECT_EQ(ReadData("/Json/userInfo.json"), kFirstSave);
  mm->WriteUserInfo(false);
  EXPECT_NE(ReadData("/Json/userInfo.json").find("\"saveCount\":2,"), std::string::npos);

  // Changing a device setting writes its own file at once, without WriteUserInfo.
  mm->SetControlType(1);
  EXPECT_EQ(ReadData("/Json/hardwareInfo.json"),
            R"({"isAgreeKr":false,"controlType":1,"sound_bgm":true,"sound_eff":true,"push":true,)"
            R"("cameraType":1,"cameraYRot":1.0471976,"cameraXRot":-1.5707964})");
}

TEST_F(SaveFilesTest, PartialAndEmptyRecords) {
  struct Case {
    const char* text;
    bool first;
    int gold;
  };
  const Case cases[] = {
      {"", true, 100},                                   // zero bytes: like a missing file
      {R"({"gold":55,"score":[4]})", false, 55},        // absent members keep first-run values
      {R"({"gold":7,"unknown":[1,2],"carIndex":15})", false, 7},  // bus 15 not owned: back to 0
  };
  for (const Case& c : cases) {
    WriteData("/Json/userInfo.json", c.text);
    // Starts as false so that only the empty text can turn it true; the other two must leave it or
    // set it false.
    bool first = false;
    UserInfo info = FileManager::Instance()->ReadUserInfo(first);
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(info.gold, c.gold) << c.text;
    // The text may have no bus list at all, yet the result holds sixteen entries with bus 0 owned.
    // Code that indexes the list relies on that.
    EXPECT_EQ(info.carList.size(), 16u);
    EXPECT_TRUE(info.carList[0]);
    EXPECT_EQ(info.carIndex, 0);
  }
}

TEST_F(SaveFilesTest, CrashBetweenWriteAndRenameKeepsTheLastGoodSave) {
  FileManager* files = FileManager::Instance();
  UserInfo info;
  info.gold = 500;
  files->WriteUserInfo(info);
  // The game died after writing the temporary file but before the rename.
  WriteData("/Json/userInfo.json.tmp", R"({"saveCount":2,"gold":12)");
  bool first = true;
  EXPECT_EQ(files->ReadUserInfo(first).gold, 500);
  EXPECT_FALSE(first);
  // Or died between the two renames: only the backup is there.
  info.gold = 600;
  // This write moves the 500 save to the backup. With the main file removed, the reader must find
  // 500 and not 600.
  files->WriteUserInfo(info);
  std::filesystem::remove(DataPath("/Json/userInfo.json"));
  EXPECT_EQ(files->ReadUserInfo(first).gold, 500);
  EXPECT_FALSE(first);
}

TEST_F(SaveFilesTest, BrokenFileIsRecoveredOrSetAsideNeverOverwritten) {
  FileManager* files = FileManager::Instance();
  UserInfo info;
  info.gold = 321;
  files->WriteUserInfo(info);  // first save: no backup yet
  info.gold = 999;
  files->WriteUserInfo(info);  // backup holds 321

  const std::string truncated = R"({"saveCount":3,"gold":99)";
  // The closing brace is missing, as after a write cut short. The 99 must not be taken from it;
  // the backup gives 321, one save behind.
  WriteData("/Json/userInfo.json", truncated);
  bool first = true;
  EXPECT_EQ(files->ReadUserInfo(first).gold, 321);
  EXPECT_FALSE(first);

  // Garbage with no good backup: first-run values, and the bad bytes are kept aside.
  std::filesystem::remove(DataPath("/Json/userInfo.json.bak"));
  const std::string garbage = "\x01\xff{not json at all";
  WriteData("/Json/userInfo.json", garbage);
  LogCapture log;
  Log::SetQuiet(true);
  UserInfo fresh = files->ReadUserInfo(first);
  EXPECT_TRUE(first);
  EXPECT_EQ(fresh.gold, 100);
  EXPECT_TRUE(log.Contains("unreadable"));
  // The truncated save from above may have been set aside as well, so the garbage is searched for
  // among the copies and not expected alone.
  const std::vector<std::string> aside = SetAsideCopies("/Json/userInfo.json");
  EXPECT_NE(std::find(aside.begin(), aside.end(), garbage), aside.end()) << "kept for a human to look at";
}

TEST_F(SaveFilesTest, OversizeSaveIsRefusedUnreadAndTheBackupTaken) {
  FileManager* files = FileManager::Instance();
  UserInfo info;
  info.gold = 777;
  files->WriteUserInfo(info);
  // The first write of a new file makes no backup, so a second one is needed to have something to
  // fall back on.
  files->WriteUserInfo(info);  // the backup holds 777 too
  // A sparse 3 GiB file costs no disk; reading it whole would exhaust the memory.
  std::filesystem::resize_file(DataPath("/Json/userInfo.json"), std::uintmax_t{3} << 30);
  LogCapture log;
  bool first = true;
  EXPECT_EQ(files->ReadUserInfo(first).gold, 777);
  EXPECT_FALSE(first);
  EXPECT_TRUE(log.Contains("The file could not be read:"));
  EXPECT_TRUE(log.Contains("larger than"));
  EXPECT_FALSE(DataExists("/Json/userInfo.json")) << "set aside, not left to be read again";
  // The uuid is read through the same size check.
  WriteData("/Json/uuid", "");
  std::filesystem::resize_file(DataPath("/Json/uuid"), std::uintmax_t{3} << 30);
  // A file over the limit yields an empty uuid and no exception.
  EXPECT_EQ(files->ReadUUID(), "");
}

TEST_F(SaveFilesTest, DeviceRecordWrongTypeFallsBackToDefaults) {
  WriteData("/Json/hardwareInfo.json", R"({"controlType":"two","sound_bgm":false})");
  HardWareInfo info = FileManager::Instance()->ReadHardInfo();
  EXPECT_EQ(info.controlType, 0);
  // One member of the wrong type drops the whole record: the stored false for sound_bgm is valid
  // by itself, yet the default true comes back.
  EXPECT_TRUE(info.sound_bgm);
}

}  // namespace
}  // namespace dm::game
