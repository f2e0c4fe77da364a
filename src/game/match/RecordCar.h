#pragma once
// A recorded drive: the bus's world position and Euler angles once per tick of the game
// clock, and the ticks at which the drive cleared or failed. The ghost bus of a race
// replays one, filled live from the opponent's cross-data or taken from a built-in record.
//
// Index
//   RecordCar ............... the record and its merge rule (SetData)
//   kMaxRecordFrames ........ the most frames a race can hold; later frames are dropped
//   RecordCarToJson ......... the compact text of record files and cross-data
//   ParseRecordCar .......... defensive reading of such a text (stored x10 form)
//   LoadBuiltInRecord ....... "Json/recordData/<map>_<n>", in world units
//   PrepareRecordFile ....... the x10 integer form a record-debug file is written in
//   AppendToSendWindow ...... the sender's window of the latest five samples
//   MergeCrossData .......... a received cross-data text into the ghost's record
//
// Text form (record files and cross-data alike), members in this order, every component
// stored as 10 x its value:
//   {"length":0,"carIndex":-1,"gameClearFrame":-1,"gameOverFrame":-1,
//    "listPosition":[{"x":12.0,"y":0.0,"z":-3.5}],"listEulerAngles":[{"x":0.0,"y":900.0,"z":0.0}]}
// `length` is the number of samples in a record file and, in cross-data, the frame of the
// first sample of the lists.
//
// Problems are logged as "Drive record <source>: <problem>" (source: a resource path,
// "cross-data" or "merge") and the record keeps what it sensibly can.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/stage/MetaInfo.h"

namespace dm {
class FieldVisitor;
}

namespace dm::game {

// One tick of the game clock, in game seconds.
inline constexpr float kGameClockTick = 0.25f;
// Frames of the longest race (60.9 s of 0.25 s ticks: 244) and a small margin for the end
// frames and a late clock. A record never grows past this, whatever a text claims.
inline constexpr int kRecordFrameMargin = 16;
inline constexpr int kMaxRecordFrames =
    static_cast<int>(MetaInfo::multiGameTime / kGameClockTick) + 1 + kRecordFrameMargin;
// The sender repeats its latest samples so that a lost message is repaired by the next.
inline constexpr std::size_t kSendWindowSize = 5;
// Text size limits: a window of five samples is a few hundred bytes, a whole race a few
// dozen kilobytes.
inline constexpr std::size_t kMaxCrossDataBytes = 64u << 10;
inline constexpr std::size_t kMaxRecordFileBytes = 1u << 20;
// Built-in records per race map ("_0" to "_2").
inline constexpr int kBuiltInRecordsPerMap = 3;

struct RecordCar {
  std::int32_t length = 0;
  std::int32_t carIndex = -1;        // bus number of the drive, -1 none
  std::int32_t gameClearFrame = -1;  // -1 none
  std::int32_t gameOverFrame = -1;   // -1 none
  // One sample per frame. The two lists are merged independently and may differ in length.
  std::vector<glm::vec3> listPosition;
  std::vector<glm::vec3> listEulerAngles;  // degrees, each in [0, 360)

  void Fields(FieldVisitor& visitor);

  // Merges one sample at `frame`.
  void SetData(const glm::vec3& pPosition, const glm::vec3& pEularAngle, int frame);
  // Merges a run of samples starting at `frame`, each list on its own: frames already
  // present are overwritten; a gap after the last known sample is filled by linear
  // interpolation towards the new one (no wrap of angles at 360); into an empty list the
  // first sample is copied back to frame 0. Frames outside 0 .. kMaxRecordFrames - 1 are
  // dropped with a log line.
  void SetData(const std::vector<glm::vec3>& pListPosition, const std::vector<glm::vec3>& pListEulerAngle,
               int frame);
};

// Every component of every sample divided by 10: the stored form back to world units
// (a division, so that a stored 12 becomes exactly 1.2f).
void ScaleRecordDown(RecordCar& record);

std::string RecordCarToJson(const RecordCar& record);
// Reads a text in stored form into a new record; false (and a log line) when it cannot be
// read at all. Lists longer than kMaxRecordFrames are cut, an unknown bus number becomes -1
// and an end frame below -1 becomes -1, each with a log line.
bool ParseRecordCar(std::string_view text, std::string_view source, RecordCar& out,
                    std::size_t maxBytes = kMaxRecordFileBytes);

// "17_2" for map 17, record 2.
std::string BuiltInRecordName(int mapIndex, int recordNumber);
// The built-in record "Json/recordData/<map>_<n>" in world units; an empty record when
// there is none or it cannot be read.
RecordCar LoadBuiltInRecord(int mapIndex, int recordNumber);

// The form a record-debug file is written in: `length` = number of positions and every
// component replaced by the integer part of 10 x itself (1.27 -> 12, -1.27 -> -12).
void PrepareRecordFile(RecordCar& record);

// Adds the bus's sample (x10, not truncated) to the sender's window, keeping the latest
// kSendWindowSize; `length` stays the frame of the window's first sample.
void AppendToSendWindow(RecordCar& window, const glm::vec3& worldPosition, const glm::vec3& worldEulerAngles);

// Merges a received cross-data text into the ghost's record at its `length` frame and
// copies its end frames. A text that cannot be read is dropped (log line, ghost unchanged).
bool MergeCrossData(std::string_view text, RecordCar& ghost);

}  // namespace dm::game
