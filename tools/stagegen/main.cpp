// dm_stagegen: writes the game's stage maps from fixed seeds, checks the committed ones
// against the generator, prints what each map holds, and lays a map out and writes it again.
//
//   dm_stagegen --out assets/Json/mapData [MAPS]     write maps (all by default) that are new
//   dm_stagegen --out DIR --replace [MAPS]           ... and overwrite changed ones
//   dm_stagegen --check assets/Json/mapData [MAPS]   exit 1 when a file differs from the generator
//   dm_stagegen --print [MAPS]                       one line per map: the place and its features
//   dm_stagegen --relayout IN.json OUT.json          through the stage harness, as after hand edits
// MAPS: 7, 3-12, M05, M01-M30, challenge, all.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MapList.h"
#include "Relayout.h"
#include "StageGenerator.h"
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "game/stage/StageMap.h"

namespace {

using dm::stagegen::MapId;

int Usage() {
  std::fputs(
      "usage: dm_stagegen --out DIR [--replace] [MAPS]\n"
      "       dm_stagegen --check DIR [MAPS]\n"
      "       dm_stagegen --print [MAPS]\n"
      "       dm_stagegen --relayout IN.json OUT.json\n"
      "MAPS: 7, 3-12, M05, M01-M30, challenge, all (default)\n",
      stderr);
  return 2;
}

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

dm::stagegen::GeneratedMap Generate(const MapId& id) {
  switch (id.gm) {
    case dm::game::GameMode::GM_STAGE: return dm::stagegen::GenerateStage(id.number);
    case dm::game::GameMode::GM_MULTI: return dm::stagegen::GenerateRaceMap(id.number);
    case dm::game::GameMode::GM_CHALLENGE: break;
  }
  return dm::stagegen::GenerateChallenge();
}

// The coins of a map text, in order: a committed map's coins must never move.
std::vector<std::vector<std::int32_t>> Coins(const std::string& text) {
  dm::game::GSE_MainClass map;
  dm::game::ParseStageMap(text, "coins", map);
  std::vector<std::vector<std::int32_t>> coins;
  for (const auto& e : map.InGameObject) {
    if (dm::game::ParseEntryName(e.Name).templateName == "Item_Coin") coins.push_back(e.Transform);
  }
  return coins;
}

int Relayout(const std::string& in, const std::string& out) {
  dm::Log::SetQuiet(true);
  dm::Runtime runtime;
  dm::app::SetUp(runtime, {0, {DM_ASSETS_DIR}});
  dm::game::GSE_MainClass map;
  if (!dm::game::ParseStageMap(Slurp(in), in, map)) {
    std::fprintf(stderr, "dm_stagegen: cannot read the map %s\n", in.c_str());
    return 1;
  }
  const std::string text = dm::game::StageMapToJson(dm::stagegen::Relayout(map, in));
  std::ofstream(out, std::ios::binary) << text;
  std::printf("%s -> %s\n", in.c_str(), out.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string command = args[0];
  if (command == "--relayout") return args.size() == 3 ? Relayout(args[1], args[2]) : Usage();

  std::string dir;
  std::size_t next = 1;
  if (command == "--out" || command == "--check") {
    if (args.size() < 2) return Usage();
    dir = args[1];
    next = 2;
  } else if (command != "--print") {
    return Usage();
  }
  bool replace = false;
  std::vector<std::string> items;
  for (std::size_t i = next; i < args.size(); ++i) {
    if (args[i] == "--replace") {
      replace = true;
    } else {
      items.push_back(args[i]);
    }
  }
  if (items.empty()) items.push_back("all");
  std::vector<MapId> maps;
  std::string error;
  if (!dm::stagegen::ParseMapList(items, maps, error)) {
    std::fprintf(stderr, "dm_stagegen: %s\n", error.c_str());
    return 2;
  }

  int written = 0, same = 0, differ = 0, coinsMoved = 0;
  for (const MapId& id : maps) {
    const dm::stagegen::GeneratedMap generated = Generate(id);
    if (command == "--print") {
      std::printf("%s\n", generated.summary.c_str());
      continue;
    }
    const std::string text = dm::game::StageMapToJson(generated.map);
    const std::filesystem::path file = std::filesystem::path(dir) / (dm::stagegen::MapName(id) + ".json");
    const bool exists = std::filesystem::exists(file);
    const std::string old = exists ? Slurp(file) : std::string();
    if (exists && old == text) {
      ++same;
      continue;
    }
    if (command == "--check") {
      std::printf("%s: %s\n", file.string().c_str(), exists ? "differs from the generator" : "missing");
      ++differ;
      continue;
    }
    if (exists && Coins(old) != Coins(text)) {
      std::printf("%s: its coins would move; saved progress counts them by order%s\n", file.string().c_str(),
                  replace ? " (replaced anyway)" : "");
      ++coinsMoved;
    }
    if (exists && !replace) {
      std::printf("%s: differs, kept (use --replace)\n", file.string().c_str());
      ++differ;
      continue;
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    ++written;
  }
  if (command == "--print") return 0;
  if (command == "--check") {
    std::printf("%d maps as generated, %d differ\n", same, differ);
    return differ == 0 ? 0 : 1;
  }
  std::printf("%d written, %d unchanged, %d kept, %d with moved coins\n", written, same, replace ? 0 : differ,
              coinsMoved);
  return 0;
}
