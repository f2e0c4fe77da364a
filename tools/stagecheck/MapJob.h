#pragma once
// One unit of the check, run in a process of its own: a map's structure, then (unless only
// the structure is asked for) a headless game of it played by the autopilot.
//
// A challenge run keeps one mission drawn at random, so the challenge map is checked as one
// job per mission: the map with only that mission (and its arrows) is played as the
// challenge, and every mission must be done inside the challenge's time on its own.
#include <string>

#include "MapList.h"

namespace dm::stagecheck {

struct JobOrder {
  stagegen::MapId map;
  int mission = -1;  // challenge only: the mission played (0-based); -1 for the whole map
  bool structureOnly = false;
  bool verbose = false;  // the game's log on stdout
  // Ghost records: play the race map in record-debug mode and copy the drive it writes to
  // recordDir as "<map>_<recordIndex>.json" (-1: not a recording job).
  int recordIndex = -1;
  float skill = 1.0f;
  std::string recordDir;
  std::string assetsDir;
  std::string generatedAssetsDir;
  std::string scratchDir;  // an empty folder of the job's own (data folder, trimmed maps)
};

struct JobResult {
  bool passed = false;
  std::string line;  // what happened, without the map's name
  float gameTime = 0.0f;
  int missions = 0;  // challenge: missions in the map
};

// Runs the job in this process; makes and drives a runtime, so call it once per process.
JobResult RunJob(const JobOrder& order);
// Reads the number of missions of the challenge map (structure only, no runtime needed).
int CountMissions(const std::string& assetsDir, const stagegen::MapId& map);

// The result as one text line for the parent process, and back.
std::string EncodeResult(const JobResult& result);
JobResult DecodeResult(const std::string& text);

}  // namespace dm::stagecheck
