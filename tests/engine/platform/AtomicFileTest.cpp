#include "engine/platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "TempFolder.h"

namespace dm {
namespace {

// A good copy is a line that starts with "ok:".
bool IsGood(const std::string& text, std::string& why) {
  if (text.rfind("ok:", 0) == 0) return true;
  why = "no ok mark";
  return false;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  std::string File() const { return folder.File("store.txt"); }
  RecoveredFile Read(std::uintmax_t limit = kMaxWholeFileBytes) const { return ReadWithRecovery(File(), IsGood, limit); }
  test::TempFolder folder;
};

TEST_F(AtomicFileTest, EachWriteKeepsThePreviousCopyAsBackup) {
  ASSERT_TRUE(WriteFileAtomically(File(), "ok:1", FileBackup::Keep));
  EXPECT_FALSE(folder.Exists("store.txt.bak")) << "nothing to back up on the first write";
  ASSERT_TRUE(WriteFileAtomically(File(), "ok:2", FileBackup::Keep));
  EXPECT_EQ(folder.Read("store.txt"), "ok:2");
  EXPECT_EQ(folder.Read("store.txt.bak"), "ok:1");
  EXPECT_FALSE(folder.Exists("store.txt.tmp"));

  const RecoveredFile read = Read();
  EXPECT_EQ(read.source, RecoveredFile::Source::File);
  EXPECT_EQ(read.text, "ok:2");

  // A writer without backup leaves the old one alone, and a missing folder is made.
  ASSERT_TRUE(WriteFileAtomically(File(), "ok:3"));
  EXPECT_EQ(folder.Read("store.txt.bak"), "ok:1");
  ASSERT_TRUE(WriteFileAtomically(folder.File("new/deeper/file.txt"), "x"));
  EXPECT_EQ(folder.Read("new/deeper/file.txt"), "x");
}

TEST_F(AtomicFileTest, BrokenFileIsSetAsideAndTheBackupTaken) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"torn", "ok"},                                     // cut short before the mark was whole
      {"garbage", std::string("\xff\x00\x01 junk", 8)},  // not text at all
      {"refused", "bad:1"},                               // readable, but the check refuses it
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder.path());
    WriteFileAtomically(File(), "ok:old", FileBackup::Keep);
    WriteFileAtomically(File(), "ok:new", FileBackup::Keep);
    folder.Write("store.txt", c.text);

    LogCapture log;
    const RecoveredFile read = Read();
    EXPECT_EQ(read.source, RecoveredFile::Source::Backup) << c.name;
    EXPECT_EQ(read.text, "ok:old") << c.name;
    EXPECT_EQ(log.Count("is unreadable"), 1u) << c.name;
    EXPECT_FALSE(folder.Exists("store.txt")) << c.name;
    EXPECT_EQ(folder.SetAsideCopies("store.txt"), std::vector<std::string>{c.text}) << c.name;

    // The next write does not push the good backup out: there is no file to rename.
    WriteFileAtomically(File(), "ok:next", FileBackup::Keep);
    EXPECT_EQ(folder.Read("store.txt.bak"), "ok:old") << c.name;
  }
}

TEST_F(AtomicFileTest, SecondBreakDoesNotBuryTheFirst) {
  folder.Write("store.txt", "bad:1");
  Read();
  folder.Write("store.txt", "bad:2");
  const RecoveredFile read = Read();
  EXPECT_EQ(read.source, RecoveredFile::Source::Nothing);
  std::vector<std::string> aside = folder.SetAsideCopies("store.txt");
  std::sort(aside.begin(), aside.end());
  EXPECT_EQ(aside, (std::vector<std::string>{"bad:1", "bad:2"}));
}

TEST_F(AtomicFileTest, MissingOrEmptyFileFallsBackWithoutSettingAnythingAside) {
  EXPECT_EQ(Read().source, RecoveredFile::Source::Nothing);
  EXPECT_EQ(Read().file.status, FileRead::Status::Missing);

  folder.Write("store.txt.bak", "ok:saved");
  for (const char* state : {"missing", "empty"}) {
    if (std::string(state) == "empty") folder.Write("store.txt", "");
    const RecoveredFile read = Read();
    EXPECT_EQ(read.source, RecoveredFile::Source::Backup) << state;
    EXPECT_EQ(read.text, "ok:saved") << state;
    EXPECT_EQ(read.file.status, FileRead::Status::Missing) << state;
    EXPECT_TRUE(folder.SetAsideCopies("store.txt").empty()) << state;
  }
  // An empty file is not kept as the backup either.
  WriteFileAtomically(File(), "ok:next", FileBackup::Keep);
  EXPECT_EQ(folder.Read("store.txt.bak"), "ok:saved");

  // A broken backup with no file gives nothing, and the backup is left alone.
  std::filesystem::remove(File());
  folder.Write("store.txt.bak", "bad");
  EXPECT_EQ(Read().source, RecoveredFile::Source::Nothing);
  EXPECT_TRUE(folder.Exists("store.txt.bak"));
}

TEST_F(AtomicFileTest, OversizeFileIsRefusedWithoutReadingIt) {
  // Sparse: no disk used, but reading it whole would need 3 GiB of memory.
  folder.Write("huge.txt", "");
  std::filesystem::resize_file(folder.File("huge.txt"), std::uintmax_t{3} << 30);
  LogCapture log;
  EXPECT_FALSE(ReadWholeFile(folder.File("huge.txt")).has_value());
  EXPECT_TRUE(log.Contains("larger than"));
  const FileRead checked = ReadFileChecked(folder.File("huge.txt"));
  EXPECT_EQ(checked.status, FileRead::Status::TooLarge);
  EXPECT_TRUE(checked.text.empty());

  // Through recovery an oversize file is a broken one: set aside, the backup taken.
  WriteFileAtomically(File(), "ok:small", FileBackup::Keep);
  WriteFileAtomically(File(), "ok:this one is too long", FileBackup::Keep);
  const RecoveredFile read = Read(/*limit=*/10);
  EXPECT_EQ(read.file.status, FileRead::Status::TooLarge);
  EXPECT_EQ(read.source, RecoveredFile::Source::Backup);
  EXPECT_EQ(read.text, "ok:small");
  EXPECT_EQ(folder.SetAsideCopies("store.txt").size(), 1u);

  // At the limit exactly is fine.
  folder.Write("edge.txt", "0123456789");
  EXPECT_EQ(ReadWholeFile(folder.File("edge.txt"), 10), "0123456789");
}

}  // namespace
}  // namespace dm
