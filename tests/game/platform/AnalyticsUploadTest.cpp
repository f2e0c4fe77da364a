// Analytics lines go on from the file to the services server: every line once, in order,
// and a batch the server did not take is sent again later.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "game/platform/AnalyticsUploader.h"
#include "game/platform/FirebaseManager.h"
#include "game/progress/MainManager.h"
#include "game/support/GameTestFixture.h"
#include "services/ServicesDb.h"
#include "services/ServicesServer.h"

namespace dm::game {
namespace {

// Runs the uploader against a real services server in the same process, backed by an in-memory
// database. An event goes from FirebaseManager into the sink's file, from there in batches over
// HTTP to the server, and is then counted by EventCount; the offset under kSentKey tells how far
// the file has been dealt with. Tests choose the server address, and the sink where they need
// their own file, then call SettleUploads before they look at the database.
class AnalyticsUploadTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    AnalyticsSink::SetCurrent(nullptr);
    std::string error;
    db_ = services::ServicesDb::Open(":memory:", error);
    ASSERT_TRUE(db_) << error;
    services::ServicesConfig config;
    // Port 0 lets the system choose a free port. Url() asks the server for the one it got, so it
    // is of use only after Start().
    config.port = 0;
    server_ = std::make_unique<services::ServicesServer>(*db_, std::move(config));
    ASSERT_TRUE(server_->Start());
    MainManager::Instance()->uuid = "0123456789AB";
  }
  void TearDown() override {
    // The address goes first, so that no new batch is aimed at the server destroyed on the next
    // line.
    SetServer("");
    server_.reset();
    AnalyticsSink::SetCurrent(nullptr);
    std::remove(tempFile_.c_str());
    AnalyticsUploader::Reset();
    GameTest::TearDown();
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  static void SetServer(const std::string& url) {
    std::string error;
    ASSERT_TRUE(Settings::Get().SetFromText("servicesServer", url, error)) << error;
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server_->port()); }
  // Ticks the runtime until the uploader is idle and returns false if it never is. The busy check
  // follows a tick, so at least one frame runs; 2000 rounds of 2 ms give the workers 4 seconds or
  // more.
  bool SettleUploads() {
    // Answers arrive from worker threads: give them real time.
    for (int i = 0; i < 2000; ++i) {
      rt_.Tick(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!AnalyticsUploader::busy()) return true;
    }
    return false;
  }

  // Declared before server_ and so destroyed after it, because the server works on this database.
  std::unique_ptr<services::ServicesDb> db_;
  std::unique_ptr<services::ServicesServer> server_;
  // The test's name is part of the path, so tests do not share a file.
  std::string tempFile_ = ::testing::TempDir() + "draymarch-upload-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
};

TEST_F(AnalyticsUploadTest, EveryLineReachesTheServerOnceAndFailedBatchesAreSentAgain) {
  SetServer("");
  FirebaseManager::Instance()->SendEvent("StageEnter", {{"StageNo", "1"}});
  ASSERT_TRUE(SettleUploads());
  EXPECT_EQ(db_->EventCount(), 0) << "nothing leaves the machine without a server";

  SetServer("http://127.0.0.1:1");  // nobody listens there
  FirebaseManager::Instance()->SendEvent("StageResult", {{"StageNo", "1"}});
  ASSERT_TRUE(SettleUploads());
  // The failed batch leaves the offset at 0, so both lines written so far are still due.
  EXPECT_EQ(Preferences::GetString(AnalyticsUploader::kSentKey, "0"), "0");

  // This address ends in a slash, the one in the other tests does not; both must reach the server.
  SetServer(Url() + "/");
  AnalyticsUploader::Reset();  // no waiting out the pause after the failure
  FirebaseManager::Instance()->SendEvent("StageEnter", {{"StageNo", "2"}});
  ASSERT_TRUE(SettleUploads());
  EXPECT_EQ(db_->EventCount(), 3) << "the earlier lines go with the new one";
  FirebaseManager::Instance()->SendEvent("StageResult", {{"StageNo", "2"}});
  ASSERT_TRUE(SettleUploads());
  EXPECT_EQ(db_->EventCount(), 4) << "and are not sent twice";
}

TEST_F(AnalyticsUploadTest, ATornLineIsEndedSkippedWhenRefusedAndNeverBlocksTheFile) {
  AnalyticsSink::SetCurrent(std::make_unique<JsonLinesAnalyticsSink>(tempFile_));
  {
    // Binary mode keeps each newline one byte, so offsets match on every platform. The block
    // closes the stream, which puts the text on disk before the uploader reads it.
    std::ofstream out(tempFile_, std::ios::binary);
    out << "{\"name\":\"old\"}\n{\"name\":\"broken\",\"a\":[[\n{\"name\":\"StageE";  // a bad line, then a torn one
  }
  SetServer(Url());
  AnalyticsUploader::Reset();
  FirebaseManager::Instance()->SendEvent("StageEnter", {{"StageNo", "5"}});
  ASSERT_TRUE(SettleUploads());
  FirebaseManager::Instance()->SendEvent("StageResult", {{"StageNo", "5"}});
  ASSERT_TRUE(SettleUploads());
  EXPECT_EQ(db_->EventCount(), 3) << "the old line and both new ones; the broken and the torn line are dropped";
  std::ifstream in(tempFile_, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"StageE\n{"), std::string::npos) << "the torn line was ended, not glued to the next event";
  // The offset equals the file size, so it has moved past the dropped lines too and nothing stays
  // due.
  EXPECT_EQ(Preferences::GetString(AnalyticsUploader::kSentKey), std::to_string(text.size()));
}

TEST_F(AnalyticsUploadTest, ShortLinesComeInBatchesTheServerTakes) {
  // A full batch must fit what the server takes in one request; raising a limit on the uploader's
  // side alone stops the build here.
  static_assert(AnalyticsUploader::kBatchLines <= services::kMaxAnalyticsLines);
  static_assert(AnalyticsUploader::kBatchBytes <= services::kMaxAnalyticsBody);
  AnalyticsSink::SetCurrent(std::make_unique<JsonLinesAnalyticsSink>(tempFile_));
  {
    std::ofstream out(tempFile_, std::ios::binary);
    for (int i = 0; i < 2500; ++i) out << "{}\n";  // 7.5 KB: within one batch's bytes, past its lines
  }
  SetServer(Url());
  AnalyticsUploader::Reset();
  // No event is sent in this test, so Kick has to start the upload of the lines already in the
  // file.
  AnalyticsUploader::Kick();
  ASSERT_TRUE(SettleUploads());
  EXPECT_EQ(db_->EventCount(), 2500);
}

TEST(AnalyticsBatchTest, BatchesAreWholeLines) {
  std::size_t skipped = 0;
  // With a cap of 5 bytes, "a\n" (2) and "bb\n" (3) fill the batch exactly; "ccc\n" is left for a
  // call that starts at offset 5.
  EXPECT_EQ(AnalyticsUploader::NextBatch("a\nbb\nccc\n", 0, 5, 10, skipped), "a\nbb\n");
  EXPECT_EQ(AnalyticsUploader::NextBatch("a\nbb\nccc\n", 5, 5, 10, skipped), "ccc\n");
  EXPECT_EQ(AnalyticsUploader::NextBatch("a\nbb\nccc\n", 0, 50, 2, skipped), "a\nbb\n") << "at most the line cap";
  EXPECT_EQ(AnalyticsUploader::NextBatch("a\nbb\nccc", 5, 5, 10, skipped), "") << "a line still being written waits";
  // The line has 11 characters and its newline, 12 bytes against a cap of 5. The batch comes back
  // empty, without the short line behind it, and skipped tells how far to move on.
  EXPECT_EQ(AnalyticsUploader::NextBatch("toolongline\nb\n", 0, 5, 10, skipped), "");
  EXPECT_EQ(skipped, 12u) << "a line longer than a batch is skipped whole";
}

}  // namespace
}  // namespace dm::game
