// Records to JSON text and back: the exact save line, every field kind, absent and unknown
// members, nested records, and every kind of bad text leaving the record untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonUtility.h"
#include "engine/json/TestRecords.h"

namespace dm::test {
namespace {

// Whole records go to text and back through JsonUtility, with texts compared where member order
// and spelling matter and records compared where values matter. FilledRecord and PlayedProgress
// supply records moved away from their constructor values, so lost or overwritten fields show. The
// rejection tables feed ExpectRejectedAndUntouched, which reads into a copy and demands failure,
// an unchanged record and a message naming the fault. A seeded damage loop holds broken texts to
// the same all-or-nothing rule, and one test drives JsonReader by hand, where that rule does not
// apply.
TEST(JsonUtility, FirstSaveOfANewPlayerIsTheExactLine) {
  ProgressRecord progress;
  progress.saveCount += 1;
  const std::string expected =
      R"({"saveCount":1,"gold":100,"itemList":[3],"score":[0,0],"everydayEventIndex":0,)"
      R"("rewardScore":0,"reviewCount":0,"lastAccessTimeReward":0,"carIndex":0,)"
      R"("carList":[true,false,false,false,false,false,false,false,false,false,false,false,)"
      R"(false,false,false,false],"stageGoldList":[],"starList":[]})";
  EXPECT_EQ(JsonUtility::ToJson(progress), expected);

  ProgressRecord readBack;
  // Moved off its starting 100, so the comparison below passes only if the read stores gold.
  readBack.gold = 0;
  ASSERT_TRUE(JsonUtility::FromJson(expected, readBack));
  EXPECT_EQ(readBack, progress);
}

EveryField FilledRecord() {
  EveryField r;
  r.i32 = std::numeric_limits<std::int32_t>::min();
  r.i64 = 638000000000000000;
  r.f = -1.5707964f;
  r.b = true;
  r.s = "버스 주차 ที่จอดรถ \"quoted\" back\\slash\n\ttab \x01 / é";
  r.v2 = {0.5f, -2.0f};
  r.v3 = {1.5f, -2.0f, 3.25f};
  r.v4 = {0.1f, 0.2f, 0.3f, 1.0f};
  r.iv3 = {-7, 0, std::numeric_limits<std::int32_t>::max()};
  r.ints = {1, -1, 2147483647};
  r.floats = {1.0471976f, 0.1f, 1e-7f};
  r.flags = {true, false, true};
  r.strings = {"", "한국어", "ไทย"};
  r.points = {{1.0f, 2.0f, 3.0f}, {-0.5f, 0.0f, 12.5f}};
  r.nested = {4, {9.0f, 8.0f, 7.0f}};
  r.samples = {{1, {1.0f, 1.0f, 1.0f}}, {2, {2.0f, 2.0f, 2.0f}}};
  return r;
}

TEST(JsonUtility, EveryFieldKindRoundTripsInFieldOrder) {
  const EveryField original = FilledRecord();
  const std::string text = JsonUtility::ToJson(original);
  // Adjacent raw literals join into one string. Inside them \n and \" are the two-character
  // sequences of the JSON text, not the characters they stand for.
  EXPECT_EQ(text,
            R"({"i32":-2147483648,"i64":638000000000000000,"f":-1.5707964,"b":true,)"
            R"("s":"버스 주차 ที่จอดรถ \"quoted\" back\\slash\n\ttab \u0001 / é",)"
            R"("v2":[0.5,-2.0],"v3":[1.5,-2.0,3.25],"v4":[0.1,0.2,0.3,1.0],)"
            R"("iv3":[-7,0,2147483647],"ints":[1,-1,2147483647],)"
            R"("floats":[1.0471976,0.1,1e-07],"flags":[true,false,true],)"
            R"("strings":["","한국어","ไทย"],"points":[[1.0,2.0,3.0],[-0.5,0.0,12.5]],)"
            R"("nested":{"frame":4,"position":[9.0,8.0,7.0]},)"
            R"("samples":[{"frame":1,"position":[1.0,1.0,1.0]},)"
            R"({"frame":2,"position":[2.0,2.0,2.0]}]})");

  EveryField readBack;
  std::string error;
  ASSERT_TRUE(JsonUtility::FromJson(text, readBack, &error)) << error;
  EXPECT_EQ(readBack, original);
}

TEST(JsonUtility, SixtyFourBitExtremesAndEscapedTextSurvive) {
  // The maximum, 2^63 - 1, has no exact double, so a path through floating point would change it.
  for (const std::int64_t ticks :
       {std::int64_t{638000000000000000}, std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min()}) {
    EveryField record;
    record.i64 = ticks;
    EveryField readBack;
    ASSERT_TRUE(JsonUtility::FromJson(JsonUtility::ToJson(record), readBack));
    EXPECT_EQ(readBack.i64, ticks);
  }
  // Escapes written by other tools: \u forms, a surrogate pair, an escaped slash.
  EveryField record;
  ASSERT_TRUE(
      JsonUtility::FromJson(R"({"s":"\ubc84\uc2a4 \u0e23\u0e16 \ud83d\ude8c \/"})", record));
  EXPECT_EQ(record.s, "버스 รถ \xF0\x9F\x9A\x8C /");
}

TEST(JsonUtility, AbsentMembersKeepTheirValuesAndUnknownOnesAreIgnored) {
  ProgressRecord progress;
  // The members stand in a different order from Fields, so they have to be matched by name. The
  // unknown ones hold nested data and a null, which a known int such as gold would refuse.
  ASSERT_TRUE(JsonUtility::FromJson(
      R"({"future":{"deep":[1,{"x":null}]},"gold":250,"starList":[3,2],"extra":"x","saveCount":7})",
      progress));
  ProgressRecord expected;
  expected.gold = 250;
  expected.starList = {3, 2};
  expected.saveCount = 7;
  // The expected record is a fresh one with three changes, so the other nine fields must still
  // hold their constructor values.
  EXPECT_EQ(progress, expected);

  // An old save without carList still owns bus 0 only; one with a short score keeps it short.
  ProgressRecord old;
  ASSERT_TRUE(JsonUtility::FromJson(R"({"saveCount":3,"score":[4]})", old));
  EXPECT_EQ(old.carList, ProgressRecord().carList);
  EXPECT_EQ(old.score, std::vector<std::int32_t>{4});

  // Inside a nested record absent members keep the current values too.
  EveryField record = FilledRecord();
  ASSERT_TRUE(JsonUtility::FromJson(R"({"nested":{"frame":11}})", record));
  EXPECT_EQ(record.nested.frame, 11);
  EXPECT_EQ(record.nested.position, glm::vec3(9.0f, 8.0f, 7.0f));
}

TEST(JsonUtility, ListsOfRecordsAreReplacedWithFreshElements) {
  // The delimiter ~ is needed because names such as "Ground (3)" contain a parenthesis followed by
  // a quote, which would end a plain raw literal early.
  const std::string mapText =
      R"~({"InGamePlane":[{"Name":"Ground (3)","Transform":[0,0,400,0,0,0,10,10,10],)~"
      R"~("Option":[]}],)~"
      R"~("InGameObject":[{"Name":"Cart","Transform":[1,2,3,0,900,0,10,10,10],)~"
      R"~("Option":[25,10,150]},)~"
      R"~({"Name":"Coin (1)","Transform":[5,0,5,0,0,0,10,10,10],"Option":[]}],)~"
      R"~("InGamePlayer":[{"Name":"PlayerCar","Transform":[0,0,0,0,0,0,10,10,10],"Option":[]}],)~"
      R"~("InGameMissionObject":[]})~";
  StageMap map;
  std::string error;
  ASSERT_TRUE(JsonUtility::FromJson(mapText, map, &error)) << error;
  // Fatal on a wrong size, because the next lines index both elements.
  ASSERT_EQ(map.InGameObject.size(), 2u);
  EXPECT_EQ(map.InGameObject[0].Option, (std::vector<std::int32_t>{25, 10, 150}));
  EXPECT_EQ(map.InGameObject[1].Name, "Coin (1)");
  // The source text has no spaces and follows field order, so writing the map again must give the
  // same characters, empty lists included.
  EXPECT_EQ(JsonUtility::ToJson(map), mapText);

  // A shorter list replaces a longer one, and an element's absent members get the element
  // type's constructor values, not those of the element that was there before.
  EveryField record = FilledRecord();
  ASSERT_TRUE(JsonUtility::FromJson(R"({"samples":[{"position":[5,5,5]}]})", record));
  ASSERT_EQ(record.samples.size(), 1u);
  // The frame is -1 from Sample's constructor, not the 1 that FilledRecord put in the first
  // element.
  EXPECT_EQ(record.samples[0], (Sample{-1, {5.0f, 5.0f, 5.0f}}));

  // An empty list in the text clears the vector, whereas an absent member would leave it alone.
  EXPECT_TRUE(JsonUtility::FromJson(R"({"samples":[]})", record));
  EXPECT_TRUE(record.samples.empty());
}

// One row of a rejection table. The text is a std::string because one row holds a NUL in the
// middle, where a C string would end.
struct BadText {
  const char* what;
  std::string text;
  const char* messagePart;  // the message must name the place of the fault
};

// Reads into a copy so that original stays available for comparison; R needs operator== as well as
// Fields. The checks are non-fatal, so one failing row does not stop the others.
template <class R>
void ExpectRejectedAndUntouched(const R& original, const BadText& bad) {
  R record = original;
  std::string error;
  EXPECT_FALSE(JsonUtility::FromJson(bad.text, record, &error)) << bad.what;
  EXPECT_EQ(record, original) << bad.what;
  // An empty messagePart would match any message, so each row has to give real text.
  EXPECT_NE(error.find(bad.messagePart), std::string::npos)
      << bad.what << ": message was \"" << error << "\"";
}

// Values differ from a new record's, so a failed read that reset the record shows up as surely as
// one that stored part of the text. The late-fault row, for example, offers gold 5 and saveCount
// 99 against 777 and 41 here.
ProgressRecord PlayedProgress() {
  ProgressRecord progress;
  progress.saveCount = 41;
  progress.gold = 777;
  progress.stageGoldList = {3, 1};
  progress.starList = {3, 2};
  progress.lastAccessTimeReward = 638000000000000000;
  return progress;
}

TEST(JsonUtility, BadSaveTextsFailWithAMessageAndLeaveTheRecordAsItWas) {
  // A valid save; its first half is the truncated row, which leaves the outer object open.
  const std::string firstSave = JsonUtility::ToJson(ProgressRecord());
  // The NUL row gives its length, 21, because a string built from the bare literal would end at
  // the NUL: 10 characters, the NUL, 10 more. The values 2147483648 and -2147483649 lie one step
  // outside the 32-bit range. In the nesting row, 64 arrays inside one object make 65 levels.
  const std::vector<BadText> cases = {
      {"empty text", "", "end of input"},
      {"unclosed object", "{", "end of input"},
      {"truncated save", firstSave.substr(0, firstSave.size() / 2), "parse error"},
      {"garbage bytes", "\xff\xfe\x01\x02", "parse error"},
      {"bad UTF-8 inside a string", "{\"note\":\"\xc3\x28\"}", "UTF-8"},
      {"lone surrogate escape", R"({"note":"\ud800"})", "surrogate"},
      {"NUL then a second object", std::string("{\"gold\":1}\0{\"gold\":2}", 21), "NUL"},
      {"trailing garbage", R"({"gold":1} x)", "end of input"},
      {"comment", R"({"gold":1 /* rich */})", "parse error"},
      {"top level array", "[1,2]", "top level"},
      {"top level null", "null", "top level"},
      {"string for an int", R"({"gold":"100"})", "gold: expected a 32-bit integer"},
      {"int above 32 bits", R"({"gold":2147483648})", "gold: the integer 2147483648 is out of"},
      {"int below 32 bits", R"({"gold":-2147483649})", "out of the 32-bit"},
      {"huge unsigned int", R"({"gold":18446744073709551615})", "out of the 32-bit"},
      {"fraction for an int", R"({"gold":1.5})", "gold: expected a 32-bit integer"},
      {"whole decimal for an int", R"({"gold":5.0})", "gold"},
      {"bool for an int", R"({"gold":true})", "gold"},
      {"null for an int", R"({"gold":null})", "gold"},
      {"int for a list", R"({"itemList":3})", "itemList: expected an array"},
      {"object for a list", R"({"score":{"0":1}})", "score: expected an array"},
      {"string in an int list", R"({"itemList":[1,"a"]})", "itemList[1]"},
      {"number in a bool list", R"({"carList":[true,1]})", "carList[1]: expected true or false"},
      {"tick count above 64 bits", R"({"lastAccessTimeReward":9223372036854775808})", "64-bit"},
      {"fraction for ticks", R"({"lastAccessTimeReward":1e3})", "lastAccessTimeReward"},
      {"late fault after good members", R"({"gold":5,"saveCount":99,"starList":[1,2.5]})",
       "starList[1]"},
      {"nested 65 deep", "{\"x\":" + std::string(64, '[') + std::string(64, ']') + "}",
       "deeper than 64"},
  };
  for (const BadText& bad : cases) ExpectRejectedAndUntouched(PlayedProgress(), bad);
}

TEST(JsonUtility, BadValuesInVectorsFloatsAndNestedRecordsAreRejected) {
  // The text 1e40 is valid JSON but beyond the largest float, about 3.4e38. Faults inside records
  // and lists must be named by their full path: in samples[1].frame the empty first element is
  // accepted, since members may be absent, and the second is blamed.
  const std::vector<BadText> cases = {
      {"string for a float", R"({"f":"1.5"})", "f: expected a number"},
      {"float beyond float range", R"({"f":1e40})", "overflow"},
      {"short vector", R"({"v3":[1,2]})", "v3: expected an array of 3 numbers, found one of 2"},
      {"long colour", R"({"v4":[1,2,3,4,5]})", "v4"},
      {"string in a vector", R"({"v2":[1,"2"]})", "v2: component 1"},
      {"fraction in an int vector", R"({"iv3":[1,2,3.5]})", "iv3: component 2"},
      {"number for a vector", R"({"v3":7})", "v3"},
      {"flat list of points", R"({"points":[1,2,3]})", "points[0]"},
      {"array for a record", R"({"nested":[1]})", "nested: expected an object"},
      {"bad member in a record", R"({"nested":{"position":[1,2,3,4]}})", "nested.position"},
      {"number in a record list", R"({"samples":[{"frame":1},2]})",
       "samples[1]: expected an object"},
      {"bad member in a list element", R"({"samples":[{},{"frame":"x"}]})", "samples[1].frame"},
      {"null for a string", R"({"s":null})", "s: expected a string, found null"},
  };
  // FilledRecord has non-empty lists and a filled nested record, so a partial write into either
  // would break the comparison.
  for (const BadText& bad : cases) ExpectRejectedAndUntouched(FilledRecord(), bad);
}

// Damaged copies of a real record text: whatever the damage, the read either succeeds or
// leaves the record exactly as it was, and never crashes.
TEST(JsonUtility, RandomlyDamagedTextsAreReadWhollyOrNotAtAll) {
  const EveryField original = FilledRecord();
  const std::string text = JsonUtility::ToJson(original);
  // Bytes that upset JSON structure most, a stray UTF-8 continuation byte and a NUL among them.
  constexpr std::string_view kTroubleBytes("[]{}\",:0-e.\x80\0", 13);
  // A fixed seed repeats the same damage on every run, so a failure can be reproduced.
  std::mt19937 random(20240611u);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string damaged = text;
    const int edits = 1 + static_cast<int>(random() % 3);
    // A cut at position 0 empties the text, and the next random() % damaged.size() would then
    // divide by zero.
    for (int e = 0; e < edits && !damaged.empty(); ++e) {
      const std::size_t at = random() % damaged.size();
      switch (random() % 4) {
        case 0: damaged[at] = static_cast<char>(random() % 256); break;
        case 1: damaged.erase(at, 1); break;
        case 2: damaged.insert(at, 1, kTroubleBytes[random() % kTroubleBytes.size()]); break;
        default: damaged.resize(at); break;
      }
    }
    EveryField record = original;
    std::string error;
    if (JsonUtility::FromJson(damaged, record, &error)) {
      // Damage can leave valid text, as when one digit replaces another, so a success is counted
      // and not treated as a failure.
      ++accepted;
    } else {
      // Fatal, so the loop stops at the first offending text and prints it.
      ASSERT_EQ(record, original) << damaged;
      ASSERT_FALSE(error.empty()) << damaged;
    }
  }
  EXPECT_LT(accepted, 3000) << "the damage should break most texts";
}

TEST(JsonUtility, ReaderUsedDirectlyKeepsTheFirstMismatchAndReadsTheRest) {
  Json object;
  ASSERT_TRUE(ParseJson(R"({"gold":"a","saveCount":9,"score":"b"})", object));
  ProgressRecord progress;
  JsonReader reader(object);
  // Fields visits saveCount, then gold, then score, whatever the order in the text. The mismatch
  // in gold is therefore the first, and the one in score must not replace its message.
  progress.Fields(reader);
  EXPECT_FALSE(reader.Ok());
  EXPECT_EQ(reader.Error(), R"(gold: expected a 32-bit integer, found a string "a")");
  // The value is stored although the read failed: the reader writes into the record as it goes, so
  // a direct user can be left with a partly changed record.
  EXPECT_EQ(progress.saveCount, 9);
  EXPECT_EQ(progress.gold, 100);
}

TEST(JsonUtility, InvalidUtf8InAFieldIsWrittenAsReplacementCharacter) {
  EveryField record;
  record.s = "bus\xff";
  const std::string text = JsonUtility::ToJson(record);
  EveryField readBack;
  ASSERT_TRUE(JsonUtility::FromJson(text, readBack));
  // EF BF BD is U+FFFD in UTF-8. The write still gives readable text, but the original byte is
  // lost.
  EXPECT_EQ(readBack.s, "bus\xEF\xBF\xBD");
}

}  // namespace
}  // namespace dm::test
