// Drive records and the cross-data of a race: any text reads into a record within its frame
// limit, and merging any cross-data into a ghost keeps the ghost within it too. The input is
// split at its first NUL byte: a record before, cross-data after (several texts, one per line).
#include "engine/core/Log.h"
#include "game/match/RecordCar.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dm::Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dm::game;
  const std::string_view text = dm::fuzz::AsText(data, size);
  const std::size_t nul = text.find('\0');
  RecordCar ghost;
  if (ParseRecordCar(text.substr(0, nul), "fuzz", ghost)) {
    dm::fuzz::Require(ghost.listPosition.size() <= kMaxRecordFrames, "positions within the frame limit");
    const std::string written = RecordCarToJson(ghost);
    RecordCar again;
    dm::fuzz::Require(ParseRecordCar(written, "fuzz", again), "a written record reads back");
  }
  if (nul == std::string_view::npos) return 0;
  std::string_view rest = text.substr(nul + 1);
  for (int merges = 0; merges < 64 && !rest.empty(); ++merges) {
    const std::size_t end = rest.find('\n');
    MergeCrossData(rest.substr(0, end), ghost);
    dm::fuzz::Require(ghost.listPosition.size() <= kMaxRecordFrames, "the ghost within the frame limit");
    dm::fuzz::Require(ghost.listEulerAngles.size() <= kMaxRecordFrames, "the ghost within the frame limit");
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return 0;
}
