/*
 * Checks drive records as JSON text, as lists merged frame by frame, as windows sent to another
 * player and as files. The first tests write, parse and merge RecordCar values directly, while the
 * file tests go through FileManager with the test's own asset root in front. Sent windows and
 * files hold positions and angles in tenths, and merging or reading them gives world units again.
 * Bad input is fed in as well: unreadable text must leave a ghost unchanged or give an empty
 * record, and readable text with absurd numbers must be cut to the length of a race.
 */
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "game/match/RecordCar.h"
#include "game/progress/FileManager.h"
#include "game/stage/MetaInfo.h"
#include "game/support/GameTestFixture.h"

namespace dm::game {
namespace {

using testing::GameTest;
using Samples = std::vector<glm::vec3>;

// `count` samples (i * step.x, i * step.y, i * step.z) from frame 0 on.
Samples Ramp(std::size_t count, glm::vec3 step) {
  Samples samples;
  for (std::size_t i = 0; i < count; ++i) samples.push_back(step * static_cast<float>(i));
  return samples;
}

// A JSON array of equal samples. The comma goes in front of each sample but the first, so a count
// of 0 gives a valid "[]".
std::string SampleList(std::size_t count) {
  std::string list = "[";
  for (std::size_t i = 0; i < count; ++i) list += std::string(i > 0 ? "," : "") + R"j({"x":1,"y":2,"z":3})j";
  return list + "]";
}

// The length is passed as text so that a case can put a string, a fraction or an oversized number
// there. Both lists get the same number of samples, so a merge of 5 reports 10 in its warnings.
std::string CrossData(const std::string& length, std::size_t samples) {
  return R"j({"length":)j" + length + R"j(,"carIndex":-1,"gameClearFrame":-1,"gameOverFrame":-1,"listPosition":)j" +
         SampleList(samples) + R"j(,"listEulerAngles":)j" + SampleList(samples) + "}";
}

// Keeps the expected warnings off the test output; captures still see them.
class RecordCarText : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetQuiet(true); }
  void TearDown() override { Log::SetQuiet(false); }
};

TEST_F(RecordCarText, RoundTripKeepsOrderAndEverySinglePrecisionValue) {
  RecordCar record;
  record.length = 3;
  record.carIndex = 2;
  record.gameClearFrame = 40;
  record.listPosition = {{12.0f, -1.0f, 0.1f}, {1.0471976f, 1e-7f, -3.4e38f}};
  record.listEulerAngles = {{0.0f, 3599.0f, 0.5f}};
  const std::string text = RecordCarToJson(record);
  // The literal fixes the field order and the number format: whole values keep ".0", and 0.1f is
  // written as 0.1 and not with the digits of a double.
  EXPECT_EQ(text,
            R"j({"length":3,"carIndex":2,"gameClearFrame":40,"gameOverFrame":-1,"listPosition":[{"x":12.0,"y":-1.0,"z":0.1},)j"
            R"j({"x":1.0471976,"y":1e-07,"z":-3.4e+38}],"listEulerAngles":[{"x":0.0,"y":3599.0,"z":0.5}]})j");

  RecordCar back;
  ASSERT_TRUE(ParseRecordCar(text, "test", back));
  EXPECT_EQ(back.length, 3);
  EXPECT_EQ(back.carIndex, 2);
  EXPECT_EQ(back.gameClearFrame, 40);
  // Never set above, so this is the default of -1 making the trip through the text.
  EXPECT_EQ(back.gameOverFrame, -1);
  // An exact comparison on purpose: the text must carry enough digits for every float to come back
  // unchanged.
  EXPECT_EQ(back.listPosition, record.listPosition);
  EXPECT_EQ(back.listEulerAngles, record.listEulerAngles);
}

// Keeps the expected warnings off the test output; captures still see them.
class RecordCarMerge : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetQuiet(true); }
  void TearDown() override { Log::SetQuiet(false); }
};

TEST_F(RecordCarMerge, GapsAreInterpolatedOverlapsOverwrittenAndEmptyListsBackFilled) {
  // Frames 10 to 14 into 8 frames: 8 and 9 lie a third and two thirds of the way from frame 7.
  RecordCar record;
  record.listPosition = Ramp(8, {1, 0, 0});  // frame 7 at (7, 0, 0)
  record.listEulerAngles = Ramp(2, {0, 10, 0});
  const Samples run = {{10, 0, 3}, {11, 0, 3}, {12, 0, 3}, {13, 0, 3}, {14, 0, 3}};
  // The run covers frames 10 to 14, so both lists must grow to 15 entries, although their gaps
  // differ: two missing positions but eight missing angles.
  record.SetData(run, run, 10);
  ASSERT_EQ(record.listPosition.size(), 15u);
  // From (7, 0, 0) at frame 7 to (10, 0, 3) at frame 10 each frame adds (1, 0, 1), which puts
  // frame 8 at (8, 0, 1).
  EXPECT_NEAR(record.listPosition[8].x, 8.0f, 1e-5f);
  EXPECT_NEAR(record.listPosition[8].z, 1.0f, 1e-5f);
  EXPECT_NEAR(record.listPosition[9].z, 2.0f, 1e-5f);
  EXPECT_EQ(record.listPosition[10], run[0]);
  EXPECT_EQ(record.listPosition[14], run[4]);
  // The angles are merged on their own: from their frame 1 (0, 10, 0) to frame 10, no wrap.
  ASSERT_EQ(record.listEulerAngles.size(), 15u);
  // Frame 5 is 4 of the 9 frames from frame 1 to frame 10. The y value goes from 10 to 0 and gives
  // about 5.56; x goes from 0 to 10 and gives about 4.44.
  EXPECT_NEAR(record.listEulerAngles[5].y, 10.0f + (4.0f / 9.0f) * -10.0f, 1e-4f);
  EXPECT_NEAR(record.listEulerAngles[5].x, (4.0f / 9.0f) * 10.0f, 1e-4f);

  // Frames already present are overwritten and nothing is appended.
  record.SetData(Samples{{-1, -1, -1}, {-2, -2, -2}}, Samples{{5, 5, 5}, {6, 6, 6}}, 3);
  EXPECT_EQ(record.listPosition.size(), 15u);
  EXPECT_EQ(record.listPosition[3], glm::vec3(-1, -1, -1));
  EXPECT_EQ(record.listEulerAngles[4], glm::vec3(6, 6, 6));

  // Into an empty list at frame 3: frames 0 to 2 are copies of the first sample.
  RecordCar empty;
  empty.SetData(glm::vec3(4, 5, 6), glm::vec3(0, 90, 0), 3);
  ASSERT_EQ(empty.listPosition.size(), 4u);
  for (const glm::vec3& p : empty.listPosition) EXPECT_EQ(p, glm::vec3(4, 5, 6));
  EXPECT_EQ(empty.listEulerAngles.size(), 4u);
}

TEST_F(RecordCarMerge, FramesOutsideARaceAreDroppedWithoutAllocating) {
  LogCapture log;
  RecordCar record;
  // The samples for frames -2 and -1 are dropped, and the third, (2, 2, 2), lands on frame 0. That
  // is two lost from each list, hence 4 of 10 in the warning.
  record.SetData(Ramp(5, {1, 1, 1}), Ramp(5, {1, 1, 1}), -2);  // frames -2 .. 2
  ASSERT_EQ(record.listPosition.size(), 3u);
  EXPECT_EQ(record.listPosition[0], glm::vec3(2, 2, 2));
  EXPECT_TRUE(log.Contains("Drive record merge: dropped 4 of 10 samples outside frames 0 to " +
                           std::to_string(kMaxRecordFrames - 1) + " (the run starts at frame -2)"));

  // At the largest int, adding a sample's index to the start would overflow; at 1 << 30, filling
  // the gap would need a huge list. The size must stay at 3 for each of them.
  for (const int frame : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), kMaxRecordFrames, 1 << 30}) {
    record.SetData(Ramp(5, {1, 0, 0}), Ramp(5, {1, 0, 0}), frame);
    EXPECT_EQ(record.listPosition.size(), 3u) << frame;
  }
  // Only the first two of the five samples fit. The gap from frame 3 on is filled, so the list
  // ends up exactly full.
  record.SetData(Ramp(5, {1, 0, 0}), Ramp(5, {1, 0, 0}), kMaxRecordFrames - 2);
  EXPECT_EQ(record.listPosition.size(), static_cast<std::size_t>(kMaxRecordFrames));
  // Starting at 0 with far more samples than a race holds must overwrite the full list and not
  // lengthen it.
  record.SetData(Ramp(3000, {1, 0, 0}), Ramp(3000, {1, 0, 0}), 0);
  EXPECT_EQ(record.listPosition.size(), static_cast<std::size_t>(kMaxRecordFrames));
  EXPECT_EQ(record.listEulerAngles.size(), static_cast<std::size_t>(kMaxRecordFrames));
}

// Keeps the expected warnings off the test output; captures still see them.
class RecordCarCrossData : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetQuiet(true); }
  void TearDown() override { Log::SetQuiet(false); }
};

TEST_F(RecordCarCrossData, SendWindowCarriesTheLatestFiveAndRebuildsTheDriveOnArrival) {
  RecordCar window;
  RecordCar ghost;
  ghost.SetData(glm::vec3(0, 0, -20), glm::vec3(0, 0, 0), 0);  // the receiver's own start
  for (int call = 1; call <= 10; ++call) {
    // The window keeps the latest five samples, and its length field holds the frame of the first
    // one. After call 6 that is frame 1, after call 10 frame 5.
    AppendToSendWindow(window, glm::vec3(0.123f * call, 0, call), glm::vec3(0, 35.5f, 0));
    if (call == 6) {
      EXPECT_EQ(window.length, 1);
      EXPECT_EQ(window.listPosition.size(), 5u);
    }
    // Every window is merged as it would arrive. Successive windows overlap by up to four samples,
    // so this also shows that frames received twice do no harm.
    ASSERT_TRUE(MergeCrossData(RecordCarToJson(window), ghost));
  }
  EXPECT_EQ(window.length, 5);
  EXPECT_EQ(window.listEulerAngles.size(), 5u);
  // The window holds tenths: call 10 is at x = 1.23 and is stored as 12.3. Truncation as in the
  // files would leave 12.
  EXPECT_FLOAT_EQ(window.listPosition.back().x, 0.123f * 10 * 10.0f);  // x10, not truncated
  EXPECT_EQ(window.carIndex, -1);

  // Frame 0 of the window replaced the start; every sent sample is in place, in world units.
  ASSERT_EQ(ghost.listPosition.size(), 10u);
  // Call n fills frame n - 1, hence frame + 1 in the expected values.
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_NEAR(ghost.listPosition[frame].x, 0.123f * (frame + 1), 1e-5f) << frame;
    EXPECT_NEAR(ghost.listPosition[frame].z, frame + 1.0f, 1e-5f) << frame;
    EXPECT_NEAR(ghost.listEulerAngles[frame].y, 35.5f, 1e-5f) << frame;
  }

  // The end frames travel with the window and are copied as they are.
  window.gameClearFrame = window.length + static_cast<int>(window.listPosition.size());
  AppendToSendWindow(window, glm::vec3(2, 0, 11), glm::vec3(0, 35.5f, 0));
  ASSERT_TRUE(MergeCrossData(RecordCarToJson(window), ghost));
  EXPECT_EQ(ghost.gameClearFrame, 10);
  EXPECT_EQ(ghost.gameOverFrame, -1);
  EXPECT_EQ(ghost.listPosition.size(), 11u);
}

TEST_F(RecordCarCrossData, UnreadableTextsAreDroppedAndLeaveTheGhostAlone) {
  const std::string valid = CrossData("2", 3);
  std::vector<std::string> bad = {
      "",
      "garbage",
      "{\"length\":",
      "[1,2,3]",
      "null",
      CrossData("\"2\"", 3),                       // a string where the frame belongs
      CrossData("2.5", 3),                         // a fraction where the frame belongs
      CrossData("99999999999", 3),                 // beyond 32 bits
      R"j({"length":0,"listPosition":5})j",
      R"j({"length":0,"listPosition":[1,2,3]})j",
      R"j({"length":0,"listPosition":[{"x":"a"}]})j",
      R"j({"length":0,"listPosition":[{"x":1e40}]})j",
      std::string(kMaxCrossDataBytes + 1, ' ') + valid,  // over the size limit
      std::string("{\"length\":1\0}", 13),        // a NUL inside
  };
  // The cuts run from the empty text to one character short of the whole. Each lacks the closing
  // brace, so none is a complete object.
  for (std::size_t cut = 0; cut < valid.size(); ++cut) bad.push_back(valid.substr(0, cut));  // every truncation

  RecordCar ghost;
  // One ghost serves all the texts. Its lists and its clear frame hold values that a partial merge
  // would change.
  ghost.SetData(Ramp(4, {1, 0, 0}), Ramp(4, {0, 1, 0}), 0);
  ghost.gameClearFrame = 30;
  // Comparing the whole record as text covers every field at once.
  const std::string before = RecordCarToJson(ghost);
  LogCapture log;
  for (const std::string& text : bad) {
    EXPECT_FALSE(MergeCrossData(text, ghost)) << text.substr(0, 80);
    EXPECT_EQ(RecordCarToJson(ghost), before) << text.substr(0, 80);
  }
  // Exactly one warning for each text: none is dropped silently and none is reported twice.
  EXPECT_EQ(log.Count("Drive record cross-data: not readable"), bad.size());
}

TEST_F(RecordCarCrossData, HostileButReadableTextsStayInsideARace) {
  struct Case {
    std::string text;
    std::size_t frames;  // of the ghost afterwards (it starts with 4)
    const char* logged;
  };
  const std::string last = std::to_string(kMaxRecordFrames - 1);
  // The dropped counts cover both lists. From -3, three of five samples fall before frame 0, so 6
  // of 10 go. From 250, 30 of 40 are lost in each list, so 60 of 80 go; the 10 that fit end on the
  // last frame of a race.
  const Case cases[] = {
      {CrossData("2147483647", 5), 4, "Drive record merge: dropped 10 of 10 samples outside frames 0 to "},
      {CrossData("-2147483648", 5), 4, "Drive record merge: dropped 10 of 10"},
      {CrossData("-3", 5), 4, "Drive record merge: dropped 6 of 10"},  // frames 0 and 1 overwritten
      {CrossData("0", 1500), static_cast<std::size_t>(kMaxRecordFrames),
       "Drive record cross-data: listPosition has 1500 samples; only the first "},
      {CrossData("250", 40), static_cast<std::size_t>(kMaxRecordFrames), "Drive record merge: dropped 60 of 80"},
      {R"j({"length":1,"carIndex":-1,"gameClearFrame":-7,"gameOverFrame":-1,"listPosition":[{"x":1,"y":2,"z":3}],)j"
       R"j("listEulerAngles":[{"x":1,"y":2,"z":3}],"unknown":[1,2]})j",
       4,
       "Drive record cross-data: gameClearFrame -7 is not a frame; it becomes -1"},
  };
  for (const Case& c : cases) {
    // A text over the size limit would be refused as unreadable, and the case would never reach
    // the merge it is meant for.
    ASSERT_LE(c.text.size(), kMaxCrossDataBytes);
    RecordCar ghost;
    ghost.SetData(Ramp(4, {1, 0, 0}), Ramp(4, {0, 1, 0}), 0);
    LogCapture log;
    // True even when every sample is dropped: the result tells whether the text could be read, not
    // whether it changed the ghost.
    EXPECT_TRUE(MergeCrossData(c.text, ghost)) << c.text.substr(0, 60);
    EXPECT_EQ(ghost.listPosition.size(), c.frames) << c.text.substr(0, 60);
    EXPECT_EQ(ghost.listEulerAngles.size(), c.frames) << c.text.substr(0, 60);
    EXPECT_TRUE(log.Contains(c.logged)) << c.text.substr(0, 60);
    EXPECT_GE(ghost.gameClearFrame, -1);
  }

  // Random damage to a valid text never crashes nor grows the ghost past a race.
  std::mt19937 random(7);
  const std::string valid = CrossData("3", 5);
  for (int round = 0; round < 2000; ++round) {
    std::string text = valid;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < flips; ++f) text[random() % text.size()] = static_cast<char>(random() % 256);
    RecordCar ghost;
    LogCapture quiet;
    // The result is ignored because damaged text can still be valid, for example when only a digit
    // changes. What must hold either way is the limit on the lists and the end frames.
    MergeCrossData(text, ghost);
    EXPECT_LE(ghost.listPosition.size(), static_cast<std::size_t>(kMaxRecordFrames));
    EXPECT_GE(ghost.gameOverFrame, -1);
  }
}

class RecordFilesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The test's records stand in front of the game's own.
    Resources::ClearRoots();
    Resources::AddRoot((dataDir_ / "assets").string());
    Resources::AddRoot(DM_ASSETS_DIR);
    Resources::AddRoot(DM_GENERATED_ASSETS_DIR);
  }
  void TearDown() override {
    // These are static and outlive the test. Left set, they would make later reads ask for a fixed
    // record number.
    MetaInfo::debugRecord = false;
    MetaInfo::multiGhostIndex = -1;
    GameTest::TearDown();
  }
  void WriteRecordAsset(const std::string& name, const std::string& text) {
    WriteData("/assets/Json/recordData/" + name + ".json", text);
    // The file is written after the roots were added, so the resources are refreshed before a test
    // reads it.
    Resources::Refresh();
  }
};

TEST_F(RecordFilesTest, BuiltInRecordsAreReadInWorldUnits) {
  // The name is the map number and the record number: 17_2 is record 2 of map 17.
  WriteRecordAsset("17_2", R"j({"length":2,"carIndex":5,"gameClearFrame":1,"gameOverFrame":-1,)j"
                           R"j("listPosition":[{"x":12,"y":0,"z":-12},{"x":13.0,"y":0,"z":0}],)j"
                           R"j("listEulerAngles":[{"x":0,"y":3595,"z":0},{"x":0,"y":5,"z":0}]})j");
  // With debugRecord on, multiGhostIndex chooses the record, so the read does not depend on
  // chance.
  MetaInfo::debugRecord = true;
  MetaInfo::multiGhostIndex = 2;
  const RecordCar record = FileManager::Instance()->ReadRecordCar(17);
  EXPECT_EQ(record.carIndex, 5);
  EXPECT_EQ(record.gameClearFrame, 1);
  ASSERT_EQ(record.listPosition.size(), 2u);
  // Stored tenths come back divided by ten: 12 becomes 1.2, and the angle 3595 becomes 359.5.
  EXPECT_EQ(record.listPosition[0], glm::vec3(1.2f, 0.0f, -1.2f));
  EXPECT_EQ(record.listEulerAngles[0].y, 359.5f);

  // No record of that number: an empty record, the ghost stays at the start.
  MetaInfo::multiGhostIndex = 1;
  EXPECT_TRUE(FileManager::Instance()->ReadRecordCar(97).listPosition.empty());
  EXPECT_TRUE(FileManager::Instance()->ReadRecordCar(98).listPosition.empty());
}

TEST_F(RecordFilesTest, OutsideRecordDebugOneOfTheThreeIsPickedAtRandom) {
  for (int n = 0; n < kBuiltInRecordsPerMap; ++n) {
    // Each record carries its own number as carIndex, so the loop below can see which one was
    // picked.
    WriteRecordAsset("20_" + std::to_string(n), R"j({"length":0,"carIndex":)j" + std::to_string(n) + "}");
  }
  // Seeded, so the 60 picks are the same on every run and the test cannot fail now and then.
  Random::Seed(11);
  std::vector<int> seen(kBuiltInRecordsPerMap, 0);
  for (int i = 0; i < 60; ++i) {
    const int carIndex = FileManager::Instance()->ReadRecordCar(20).carIndex;
    ASSERT_GE(carIndex, 0);
    ASSERT_LT(carIndex, kBuiltInRecordsPerMap);
    ++seen[carIndex];
  }
  for (const int count : seen) EXPECT_GT(count, 0);
}

TEST_F(RecordFilesTest, HostileBuiltInRecordsAreCut) {
  // The two lists are cut separately: 5000 positions shrink to the limit while the 3 angles stay.
  // Numbers out of range become -1 and the rest of the record is kept.
  WriteRecordAsset("21_0", R"j({"length":5000,"carIndex":99,"gameClearFrame":-1,"gameOverFrame":-40,"listPosition":)j" +
                               SampleList(5000) + R"j(,"listEulerAngles":)j" + SampleList(3) + "}");
  // The list and the object are never closed, so this text cannot be read at all and gives an
  // empty record.
  WriteRecordAsset("21_1", "{\"length\":3,\"listPosition\":[{\"x\":1}");
  MetaInfo::debugRecord = true;
  MetaInfo::multiGhostIndex = 0;
  LogCapture log;
  const RecordCar record = FileManager::Instance()->ReadRecordCar(21);
  EXPECT_EQ(record.listPosition.size(), static_cast<std::size_t>(kMaxRecordFrames));
  EXPECT_EQ(record.listEulerAngles.size(), 3u);
  EXPECT_EQ(record.carIndex, -1);
  EXPECT_EQ(record.gameOverFrame, -1);
  EXPECT_TRUE(log.Contains("Drive record Json/recordData/21_0: listPosition has 5000 samples"));
  EXPECT_TRUE(log.Contains("Drive record Json/recordData/21_0: carIndex 99 is not a bus; it becomes -1"));

  MetaInfo::multiGhostIndex = 1;
  EXPECT_TRUE(FileManager::Instance()->ReadRecordCar(21).listPosition.empty());
  EXPECT_TRUE(log.Contains("Drive record Json/recordData/21_1: not readable"));
}

TEST_F(RecordFilesTest, WritingTakesTheFirstFreeNumberAndStoresTruncatedTenths) {
  // With 0 and 1 taken, the drive must go to 7_2 and leave both files as they are.
  WriteData("/Json/recordData/7_0.json", "{}");
  WriteData("/Json/recordData/7_1.json", "{}");
  RecordCar drive;
  drive.carIndex = 3;
  drive.gameClearFrame = 1;
  // Truncation goes towards zero: -1.27 becomes -12.7 and then -12, where rounding down would give
  // -13. -0.09 becomes a plain 0.0 in the file, without a minus sign.
  drive.listPosition = {{1.27f, -1.27f, 0.0f}, {2.0f, 0.05f, -0.09f}};
  drive.listEulerAngles = {{0.0f, 359.99f, 0.0f}, {0.0f, 10.0f, 0.0f}};
  // The call turns the caller's record into tenths as well, so after it drive is no longer in
  // world units.
  ASSERT_TRUE(FileManager::Instance()->WriteRecordCar(drive, 7));

  EXPECT_EQ(ReadData("/Json/recordData/7_0.json"), "{}");
  EXPECT_EQ(ReadData("/Json/recordData/7_1.json"), "{}");
  // The length was not set above; the writer puts in the number of samples, 2.
  EXPECT_EQ(ReadData("/Json/recordData/7_2.json"),
            R"j({"length":2,"carIndex":3,"gameClearFrame":1,"gameOverFrame":-1,)j"
            R"j("listPosition":[{"x":12.0,"y":-12.0,"z":0.0},{"x":20.0,"y":0.0,"z":0.0}],)j"
            R"j("listEulerAngles":[{"x":0.0,"y":3599.0,"z":0.0},{"x":0.0,"y":100.0,"z":0.0}]})j");
  EXPECT_EQ(drive.listPosition[0], glm::vec3(12.0f, -12.0f, 0.0f));  // changed in memory too

  // Placed among the built-in records, the file reads back at 0.1 precision: 1.27 -> 1.2.
  WriteRecordAsset("7_2", ReadData("/Json/recordData/7_2.json"));
  MetaInfo::debugRecord = true;
  MetaInfo::multiGhostIndex = 2;
  const RecordCar back = FileManager::Instance()->ReadRecordCar(7);
  EXPECT_EQ(back.listPosition[0], glm::vec3(1.2f, -1.2f, 0.0f));
}

}  // namespace
}  // namespace dm::game
