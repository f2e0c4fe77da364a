/*
 * Runs one check job on one stage map and reduces it to a single result line. The map text is
 * first checked for structure inside a fully set-up runtime, and only a well-formed map goes on to
 * be driven by the autopilot, either for a verdict or to record a ghost. Resource roots, data
 * folder, random seed, log level and game settings are process-wide, so they are put in place
 * before the runtime starts and the scene loads. The result can also travel as one line of
 * tab-separated text and be read back, while missions can be counted without any runtime.
 */
#include "MapJob.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CrashWatch.h"
#include "MapCheck.h"
#include "engine/core/GameObject.h"
#include "app/AppOptions.h"
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "game/stage/MetaInfo.h"
#include "game/stage/StageMap.h"
#include "game/ui/SceneLoader.h"

#if __has_include("qa/autopilot/Autopilot.h")
#include "qa/autopilot/Autopilot.h"
#define DM_STAGECHECK_AUTOPILOT 1
#else
// Defined as 0 instead of left undefined, because RunJob also uses it in ordinary expressions, not
// just in #if.
#define DM_STAGECHECK_AUTOPILOT 0
#endif

namespace dm::stagecheck {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, and Record relies on this to notice that no
// drive was written.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

fs::path MapFile(const std::string& assetsDir, const stagegen::MapId& map) {
  return fs::path(assetsDir) / (stagegen::MapResourcePath(map) + ".json");
}

std::string Fixed(float value, int digits = 1) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, static_cast<double>(value));
  return buffer;
}

#if DM_STAGECHECK_AUTOPILOT
// A built-in ghost record: the autopilot drives the race map in record-debug mode, where the
// end of a multi game writes the drive to the data folder's "/Json/recordData/<map>_0.json".
JobResult Record(const JobOrder& order, Runtime& runtime, const std::string& shape) {
  JobResult result;
  // Lies under the data folder that RunJob redirected into the scratch directory, so the raw
  // record stays out of the output folder until it is copied below.
  const fs::path written = fs::path(DataFolder::Path()) / "Json" / "recordData" / (std::to_string(order.map.number) + "_0.json");
  fs::create_directories(written.parent_path());
  game::MetaInfo::debugRecord = true;
  game::MetaInfo::multiGhostIndex = -1;  // no ghost of its own to race
  game::SceneLoader::Instance()->SceneLoad(game::SceneLoader::kGame, order.map.number, game::GameMode::GM_MULTI, false);
  game::AutopilotOptions options;
  options.skill = order.skill;
  options.timeLimitSeconds = game::MetaInfo::multiGameTime + 5.0f;
  const game::AutopilotReport report = game::RunAutopilot(runtime, options);
  // The record is written as the game is decided; give the end of the game a moment.
  for (int i = 0; i < 150 && !fs::exists(written); ++i) runtime.Tick(0.02f);
  result.gameTime = report.gameTime;
  const std::string text = Slurp(written);
  if (text.empty()) {
    result.line = "FAIL no drive record written: " + report.Line();
    return result;
  }
  // Matches the exact text, without a space after the colon: a clear frame of -1 means the drive
  // never finished. The record and the autopilot's report must both say cleared for the job to
  // pass.
  const bool clear = text.find("\"gameClearFrame\":-1") == std::string::npos;
  const fs::path out = fs::path(order.recordDir) / (std::to_string(order.map.number) + "_" + std::to_string(order.recordIndex) + ".json");
  fs::create_directories(out.parent_path());
  // The copy is made even for a drive that failed to clear; only the result tells the two apart.
  // The temporary stream closes the file at the end of the statement.
  std::ofstream(out, std::ios::binary) << text;
  result.passed = clear && report.cleared;
  result.line = std::string(result.passed ? "ok " : "FAIL not a clear: ") + "record " + out.filename().string() +
                " skill " + Fixed(order.skill, 1) + " " + report.Line() + " " + shape;
  return result;
}
#endif

}  // namespace

// Arrows are left out, so the count matches the numbering KeepMission uses: a count of 3 means
// mission indexes 0 to 2. Logging stays quiet after the call.
int CountMissions(const std::string& assetsDir, const stagegen::MapId& map) {
  game::GSE_MainClass parsed;
  dm::Log::SetQuiet(true);
  game::ParseStageMap(Slurp(MapFile(assetsDir, map)), stagegen::MapResourcePath(map), parsed);
  int missions = 0;
  for (const auto& e : parsed.InGameMissionObject) {
    missions += game::ParseEntryName(e.Name).templateName == "ArrowMObject" ? 0 : 1;
  }
  return missions;
}

JobResult RunJob(const JobOrder& order) {
  JobResult result;
  // The final 0 keeps a driver already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::SetQuiet(!order.verbose);
  const fs::path scratch(order.scratchDir);
  fs::create_directories(scratch / "data");
  DataFolder::SetOverride((scratch / "data").string());

  // Read straight from the assets folder, so the structure check and the mission count below cover
  // the whole map even when just one mission is driven.
  const std::string text = Slurp(MapFile(order.assetsDir, order.map));
  // Roots left by an earlier job would otherwise still apply. From here the order of adding
  // matters: overrides first, then the game's assets, then the generated ones.
  Resources::ClearRoots();
  // A challenge mission on its own: the trimmed map stands in front of the game's.
  if (order.mission >= 0) {
    game::GSE_MainClass map;
    game::ParseStageMap(text, "challenge", map);
    const fs::path trimmed = scratch / "maps" / (stagegen::MapResourcePath(order.map) + ".json");
    fs::create_directories(trimmed.parent_path());
    std::ofstream(trimmed, std::ios::binary) << game::StageMapToJson(KeepMission(map, order.mission));
    Resources::AddRoot((scratch / "maps").string());
  }
  // A race is checked against no opponent: empty ghost records stand in front of the game's
  // (an empty record leaves the ghost at the start), so only the map and the clock decide.
  if (order.map.gm == game::GameMode::GM_MULTI && order.recordIndex < 0) {
    const fs::path records = scratch / "noghost" / "Json" / "recordData";
    fs::create_directories(records);
    // Opening each stream is enough to create or truncate the file. For map 5 this leaves
    // 5_0.json, 5_1.json and 5_2.json, all empty.
    for (int n = 0; n < 3; ++n) {
      std::ofstream(records / (std::to_string(order.map.number) + "_" + std::to_string(n) + ".json"), std::ios::binary);
    }
    Resources::AddRoot((scratch / "noghost").string());
  }
  Resources::AddRoot(order.assetsDir);
  Resources::AddRoot(order.generatedAssetsDir);

  // The same drive every time: parked bus models and highway traffic come from the seed.
  Random::Seed(0xD8A7ull * 1000u + static_cast<std::uint64_t>(order.map.number) * 31u +
               static_cast<std::uint64_t>(order.map.gm) * 7u + static_cast<std::uint64_t>(order.mission + 1));
  Runtime runtime;
  app::SetUp(runtime, {app::kAllSystems});
  Settings& settings = Settings::Get();
  app::DeclareSettings(settings);
  app::PrepareGame();

  MapFacts facts;
  // Must follow the setup above, since the check looks up registered component types and
  // resources.
  const std::vector<std::string> problems = CheckMapStructure(text, stagegen::MapResourcePath(order.map), facts);
  result.missions = facts.missions;
  if (!problems.empty()) {
    // Names just the first problem: three problems give its text plus "(and 2 more)".
    result.line = "malformed: " + problems.front() +
                  (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : "");
    return result;
  }
  const std::string shape = "missions=" + std::to_string(facts.missions) + " coins=" + std::to_string(facts.coins) +
                            (facts.lives ? " life" : "");
  // Without the autopilot this condition is always true, so the job ends here and the driving code
  // below is not compiled.
  if (order.structureOnly || !DM_STAGECHECK_AUTOPILOT) {
    result.passed = true;
    result.line = std::string("well formed, ") + shape +
                  (DM_STAGECHECK_AUTOPILOT ? " (structure only)" : " (structure only: no autopilot in this build)");
    return result;
  }
#if DM_STAGECHECK_AUTOPILOT
  if (order.recordIndex >= 0) return Record(order, runtime, shape);
  game::SceneLoader::Instance()->SceneLoad(game::SceneLoader::kGame, order.map.number, order.map.gm, false);
  game::AutopilotOptions options;
  options.skill = 1.0f;
  const bool timed = order.map.gm != game::GameMode::GM_STAGE;
  // The five extra seconds let a slightly late drive finish and be judged by its time. With a
  // challenge time of 60, a clear at 62 is reported as too slow instead of being cut off.
  options.timeLimitSeconds = timed ? game::MetaInfo::challengeTime + 5.0f : 240.0f;
  if (order.verbose) {
    // The registry outlives a single job, so a second verbose job in the same process must not
    // register the type again.
    if (!ComponentRegistry::Has("CrashWatch")) ComponentRegistry::Register<CrashWatch>();
    GameObject* watch = GameObject::Create("CrashWatch");
    watch->AddComponent<CrashWatch>();
    DontDestroyOnLoad(watch);
  }
  const game::AutopilotReport report = game::RunAutopilot(runtime, options);
  result.gameTime = report.gameTime;
  std::string verdict;
  // The first failing condition names the verdict: no clear at all, then a stage with fewer than
  // three stars, then a timed game over its limit.
  if (!report.cleared) {
    verdict = "not cleared";
  } else if (order.map.gm == game::GameMode::GM_STAGE && report.stars < 3) {
    verdict = "cleared with " + std::to_string(report.stars) + " stars";
  } else if (timed && report.gameTime > game::MetaInfo::challengeTime) {
    verdict = "too slow";
  } else {
    result.passed = true;
  }
  result.line = (result.passed ? std::string("ok ") : "FAIL " + verdict + ": ") + report.Line() + " " + shape;
#endif
  return result;
}

// Newlines become spaces because the reader takes the message up to the end of the line. Tabs in
// the message do no harm, as it is the last field. A pass at 61.5 seconds with 3 missions starts
// with the fields 1, 61.50 and 3.
std::string EncodeResult(const JobResult& result) {
  std::string line = result.line;
  for (char& c : line) c = c == '\n' ? ' ' : c;
  return std::string(result.passed ? "1" : "0") + "\t" + Fixed(result.gameTime, 2) + "\t" +
         std::to_string(result.missions) + "\t" + line;
}

// Empty or cut-off text, such as a job that died early would leave, becomes a message instead of
// an error.
JobResult DecodeResult(const std::string& text) {
  JobResult result;
  std::istringstream in(text);
  std::string passed, time, missions;
  if (!std::getline(in, passed, '\t') || !std::getline(in, time, '\t') || !std::getline(in, missions, '\t')) {
    result.line = "the check ended without a result";
    return result;
  }
  std::getline(in, result.line);
  result.passed = passed == "1";
  // Text that is not a number turns into 0 here and in the next conversion; neither throws.
  result.gameTime = std::strtof(time.c_str(), nullptr);
  result.missions = std::atoi(missions.c_str());
  return result;
}

}  // namespace dm::stagecheck
