/*
 * Turns drive records into text and back, and merges samples into a record by frame number. Text
 * holds ten times the world values, so LoadBuiltInRecord and MergeCrossData both go through
 * ParseRecordCar, which checks and trims, and then ScaleRecordDown. AppendToSendWindow and
 * PrepareRecordFile multiply by ten for the opposite direction. Frame-indexed merging all ends in
 * MergeList, which keeps each list gapless from frame 0.
 */
#include "game/match/RecordCar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/json/FieldVisitor.h"
#include "engine/json/Json.h"
#include "engine/json/JsonUtility.h"
#include "engine/resources/Resources.h"

namespace dm::game {
namespace {

constexpr const char* kRecordFolder = "Json/recordData/";

void RecordWarning(std::string_view source, std::string_view problem) {
  Log::Warning("Drive record " + std::string(source) + ": " + std::string(problem));
}

// A sample as the text stores it: {"x":..,"y":..,"z":..}.
struct StoredSample {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  void Fields(FieldVisitor& visitor) {
    visitor.Field("x", x);
    visitor.Field("y", y);
    visitor.Field("z", z);
  }
};

// The samples go through the stored form both ways; a reader leaves the list alone when
// the member is absent.
void SampleListField(FieldVisitor& visitor, const char* name, std::vector<glm::vec3>& list) {
  std::vector<StoredSample> stored;
  stored.reserve(list.size());
  for (const glm::vec3& v : list) stored.push_back(StoredSample{v.x, v.y, v.z});
  visitor.Field(name, stored);
  if (!visitor.IsReading()) return;
  list.clear();
  list.reserve(stored.size());
  for (const StoredSample& s : stored) list.emplace_back(s.x, s.y, s.z);
}

// One list of the merge rule; returns how many input samples fell outside the frames a
// race can hold.
std::size_t MergeList(std::vector<glm::vec3>& list, const std::vector<glm::vec3>& input, int frame) {
  std::size_t dropped = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    // The sum is taken in 64 bits so that a start frame near the int limit cannot overflow before
    // the range check.
    const std::int64_t f = static_cast<std::int64_t>(frame) + static_cast<std::int64_t>(i);
    if (f < 0 || f >= kMaxRecordFrames) {
      ++dropped;
      continue;
    }
    const std::size_t target = static_cast<std::size_t>(f);
    const glm::vec3 value = input[i];
    if (target < list.size()) {
      list[target] = value;
      continue;
    }
    if (list.empty()) {
      // Fills frames 0 to target - 1; the push_back below then adds the target itself. A first
      // sample at frame 3 therefore gives four equal entries.
      list.assign(target, value);
    } else {
      // Fill the gap evenly between the last known sample and this one.
      const std::size_t last = list.size() - 1;
      // `last` and `from` are fixed before the loop because the list grows inside it. With frame 2
      // at x = 1 and a new sample x = 4 at frame 5, frames 3 and 4 get t = 1/3 and 2/3, so x = 2
      // and 3. When the target directly follows the last sample, the loop adds nothing.
      const glm::vec3 from = list[last];
      while (list.size() < target) {
        const float t = static_cast<float>(list.size() - last) / static_cast<float>(target - last);
        list.push_back(glm::mix(from, value, t));
      }
    }
    list.push_back(value);
  }
  return dropped;
}

void CutList(std::vector<glm::vec3>& list, const char* name, std::string_view source) {
  if (list.size() <= static_cast<std::size_t>(kMaxRecordFrames)) return;
  // Logged before the resize, so the message gives the original count.
  RecordWarning(source, std::string(name) + " has " + std::to_string(list.size()) + " samples; only the first " +
                            std::to_string(kMaxRecordFrames) + " are kept");
  list.resize(static_cast<std::size_t>(kMaxRecordFrames));
}

void CheckEndFrame(std::int32_t& frame, const char* name, std::string_view source) {
  if (frame >= -1) return;
  RecordWarning(source, std::string(name) + " " + std::to_string(frame) + " is not a frame; it becomes -1");
  frame = -1;
}

}  // namespace

void RecordCar::Fields(FieldVisitor& visitor) {
  visitor.Field("length", length);
  visitor.Field("carIndex", carIndex);
  visitor.Field("gameClearFrame", gameClearFrame);
  visitor.Field("gameOverFrame", gameOverFrame);
  SampleListField(visitor, "listPosition", listPosition);
  SampleListField(visitor, "listEulerAngles", listEulerAngles);
}

void RecordCar::SetData(const glm::vec3& pPosition, const glm::vec3& pEularAngle, int frame) {
  // One-element lists send a single sample through the same merge, so overwriting, gap filling and
  // frame limits match those of a run.
  SetData(std::vector<glm::vec3>{pPosition}, std::vector<glm::vec3>{pEularAngle}, frame);
}

void RecordCar::SetData(const std::vector<glm::vec3>& pListPosition, const std::vector<glm::vec3>& pListEulerAngle,
                        int frame) {
  // Positions and angles are counted separately: a single pose outside the frame range is reported
  // as 2 of 2 samples dropped.
  const std::size_t dropped = MergeList(listPosition, pListPosition, frame) +
                              MergeList(listEulerAngles, pListEulerAngle, frame);
  if (dropped > 0) {
    RecordWarning("merge", "dropped " + std::to_string(dropped) + " of " +
                               std::to_string(pListPosition.size() + pListEulerAngle.size()) +
                               " samples outside frames 0 to " + std::to_string(kMaxRecordFrames - 1) +
                               " (the run starts at frame " + std::to_string(frame) + ")");
  }
}

void ScaleRecordDown(RecordCar& record) {
  for (glm::vec3& v : record.listPosition) v /= 10.0f;
  for (glm::vec3& v : record.listEulerAngles) v /= 10.0f;
}

std::string RecordCarToJson(const RecordCar& record) { return JsonUtility::ToJson(record); }

bool ParseRecordCar(std::string_view text, std::string_view source, RecordCar& out, std::size_t maxBytes) {
  Json json;
  std::string error;
  RecordCar record;
  // Reads into a local record, so `out` keeps its old content on failure. The conversion runs only
  // if the text parsed, and `error` comes from whichever step failed.
  if (!ParseJson(text, json, &error, maxBytes) || !JsonUtility::FromJson(json, record, &error)) {
    RecordWarning(source, "not readable (" + error + "); dropped");
    return false;
  }
  CutList(record.listPosition, "listPosition", source);
  CutList(record.listEulerAngles, "listEulerAngles", source);
  // The count is made signed so that it compares correctly with a carIndex of -1. With n buses, -1
  // to n - 1 pass unchanged.
  const auto busCount = static_cast<std::int32_t>(MetaInfo::playerCarList.size());
  if (record.carIndex < -1 || record.carIndex >= busCount) {
    RecordWarning(source, "carIndex " + std::to_string(record.carIndex) + " is not a bus; it becomes -1");
    record.carIndex = -1;
  }
  CheckEndFrame(record.gameClearFrame, "gameClearFrame", source);
  CheckEndFrame(record.gameOverFrame, "gameOverFrame", source);
  out = std::move(record);
  return true;
}

std::string BuiltInRecordName(int mapIndex, int recordNumber) {
  return std::to_string(mapIndex) + "_" + std::to_string(recordNumber);
}

RecordCar LoadBuiltInRecord(int mapIndex, int recordNumber) {
  const std::string path = kRecordFolder + BuiltInRecordName(mapIndex, recordNumber);
  RecordCar record;
  // Checked before loading so that a record that does not exist is logged as information, while
  // one that exists but holds no text gets a warning.
  if (!Resources::Exists<TextAsset>(path)) {
    Log::Info("Drive record " + path + ": none; the ghost stays at the start");
    return record;
  }
  const auto asset = Resources::Load<TextAsset>(path);
  if (!asset || asset->text.empty()) {
    RecordWarning(path, "empty; the ghost stays at the start");
    return record;
  }
  // ParseRecordCar has already logged the reason. Scaling comes only after a successful parse, as
  // the text holds ten times the world values.
  if (!ParseRecordCar(asset->text, path, record)) return RecordCar{};
  ScaleRecordDown(record);
  return record;
}

// Works in place: afterwards the samples are no longer in world units, and a second call would
// multiply them by ten again.
void PrepareRecordFile(RecordCar& record) {
  record.length = static_cast<std::int32_t>(record.listPosition.size());
  // The integer part as a float; adding 0 turns -0 (from -0.9) into 0, as an integer would.
  const auto truncate = [](glm::vec3& v) { v = glm::trunc(v * 10.0f) + 0.0f; };
  std::for_each(record.listPosition.begin(), record.listPosition.end(), truncate);
  std::for_each(record.listEulerAngles.begin(), record.listEulerAngles.end(), truncate);
}

void AppendToSendWindow(RecordCar& window, const glm::vec3& worldPosition, const glm::vec3& worldEulerAngles) {
  window.listPosition.push_back(worldPosition * 10.0f);
  window.listEulerAngles.push_back(worldEulerAngles * 10.0f);
  // A sixth sample pushes out the oldest, and `length` moves on with it: a window of frames 0 to 4
  // with length 0 becomes frames 1 to 5 with length 1. This holds as long as there is one call per
  // frame.
  if (window.listPosition.size() > kSendWindowSize) {
    window.listPosition.erase(window.listPosition.begin());
    window.length += 1;
  }
  // Leaves `length` alone, since the position list has already advanced it for this sample.
  if (window.listEulerAngles.size() > kSendWindowSize) window.listEulerAngles.erase(window.listEulerAngles.begin());
}

bool MergeCrossData(std::string_view text, RecordCar& ghost) {
  RecordCar received;
  if (!ParseRecordCar(text, "cross-data", received, kMaxCrossDataBytes)) return false;
  // Must come before the merge because the ghost's record is in world units.
  ScaleRecordDown(received);
  // Here `length` is a start frame: 7 with five samples covers frames 7 to 11. The ghost's own
  // `length` and `carIndex` are not changed.
  ghost.SetData(received.listPosition, received.listEulerAngles, received.length);
  // Taken over as received, so a -1 also replaces a value set earlier.
  ghost.gameClearFrame = received.gameClearFrame;
  ghost.gameOverFrame = received.gameOverFrame;
  return true;
}

}  // namespace dm::game
