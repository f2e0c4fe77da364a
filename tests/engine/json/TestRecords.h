#pragma once
// Records shaped like the game's own, declared here so the serializer is tested without the game.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/json/FieldVisitor.h"

namespace dm::test {

// The player's progress record: same fields, order and first-run values as the game's.
struct ProgressRecord {
  std::int32_t saveCount = 0;
  std::int32_t gold = 100;
  std::vector<std::int32_t> itemList = {3};
  std::vector<std::int32_t> score = {0, 0};
  std::int32_t everydayEventIndex = 0;
  std::int32_t rewardScore = 0;
  std::int32_t reviewCount = 0;
  std::int64_t lastAccessTimeReward = 0;
  std::int32_t carIndex = 0;
  std::vector<bool> carList = [] {
    std::vector<bool> owned(16, false);
    owned[0] = true;
    return owned;
  }();
  std::vector<std::int32_t> stageGoldList;
  std::vector<std::int32_t> starList;

  void Fields(FieldVisitor& v) {
    v.Field("saveCount", saveCount);
    v.Field("gold", gold);
    v.Field("itemList", itemList);
    v.Field("score", score);
    v.Field("everydayEventIndex", everydayEventIndex);
    v.Field("rewardScore", rewardScore);
    v.Field("reviewCount", reviewCount);
    v.Field("lastAccessTimeReward", lastAccessTimeReward);
    v.Field("carIndex", carIndex);
    v.Field("carList", carList);
    v.Field("stageGoldList", stageGoldList);
    v.Field("starList", starList);
  }
  bool operator==(const ProgressRecord&) const = default;
};

// One placed object of a stage map and the map itself: lists of records inside a record.
struct PlacedObject {
  std::string Name;
  std::vector<std::int32_t> Transform;
  std::vector<std::int32_t> Option;

  void Fields(FieldVisitor& v) {
    v.Field("Name", Name);
    v.Field("Transform", Transform);
    v.Field("Option", Option);
  }
  bool operator==(const PlacedObject&) const = default;
};

struct StageMap {
  std::vector<PlacedObject> InGamePlane;
  std::vector<PlacedObject> InGameObject;
  std::vector<PlacedObject> InGamePlayer;
  std::vector<PlacedObject> InGameMissionObject;

  void Fields(FieldVisitor& v) {
    v.Field("InGamePlane", InGamePlane);
    v.Field("InGameObject", InGameObject);
    v.Field("InGamePlayer", InGamePlayer);
    v.Field("InGameMissionObject", InGameMissionObject);
  }
  bool operator==(const StageMap&) const = default;
};

// A nested record with non-zero constructor values, to see which of them survive a read.
struct Sample {
  std::int32_t frame = -1;
  glm::vec3 position{0.0f, 0.0f, 0.0f};

  void Fields(FieldVisitor& v) {
    v.Field("frame", frame);
    v.Field("position", position);
  }
  bool operator==(const Sample&) const = default;
};

// One field of every kind the visitor knows.
struct EveryField {
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  float f = 0.0f;
  bool b = false;
  std::string s;
  glm::vec2 v2{0.0f};
  glm::vec3 v3{0.0f};
  glm::vec4 v4{0.0f};
  glm::ivec3 iv3{0};
  std::vector<std::int32_t> ints;
  std::vector<float> floats;
  std::vector<bool> flags;
  std::vector<std::string> strings;
  std::vector<glm::vec3> points;
  Sample nested;
  std::vector<Sample> samples;

  void Fields(FieldVisitor& v) {
    v.Field("i32", i32);
    v.Field("i64", i64);
    v.Field("f", f);
    v.Field("b", b);
    v.Field("s", s);
    v.Field("v2", v2);
    v.Field("v3", v3);
    v.Field("v4", v4);
    v.Field("iv3", iv3);
    v.Field("ints", ints);
    v.Field("floats", floats);
    v.Field("flags", flags);
    v.Field("strings", strings);
    v.Field("points", points);
    v.Field("nested", nested);
    v.Field("samples", samples);
  }
  bool operator==(const EveryField&) const = default;
};

struct OneFloat {
  float f = 0.0f;
  void Fields(FieldVisitor& v) { v.Field("f", f); }
};

}  // namespace dm::test
