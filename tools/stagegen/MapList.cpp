/*
 * Turns command-line map names into ids, and ids back into names and resource paths. ParseMapList
 * splits items at commas, handles "all" and "challenge" itself, and passes single names and both
 * ends of a range to ParseOne for the limit checks. Names and paths both come from
 * game::StageMapPath.
 */
#include "MapList.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "game/stage/StageMap.h"

namespace dm::stagegen {
namespace {

// The error text in ParseMapList spells out both limits, so change them together.
constexpr int kStageCount = 400;
constexpr int kRaceMapCount = 30;

bool ParseNumber(const std::string& text, int& out) {
  // Six digits cannot overflow an int; rejecting empty text makes a bare "M" or an open range such
  // as "3-" fail.
  if (text.empty() || text.size() > 6) return false;
  out = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

// "12" or "M05" (or "m5") into a map.
bool ParseOne(const std::string& text, MapId& id) {
  if (!text.empty() && (text[0] == 'M' || text[0] == 'm')) {
    int n = 0;
    if (!ParseNumber(text.substr(1), n) || n < 1 || n > kRaceMapCount) return false;
    id = {game::GameMode::GM_MULTI, n};
    return true;
  }
  int n = 0;
  if (!ParseNumber(text, n) || n < 1 || n > kStageCount) return false;
  id = {game::GameMode::GM_STAGE, n};
  return true;
}

}  // namespace

std::string MapName(const MapId& id) {
  const std::string path = game::StageMapPath(id.gm, id.number);
  // Without a slash, npos + 1 wraps to 0 and the whole path is returned.
  return path.substr(path.rfind('/') + 1);
}

std::string MapResourcePath(const MapId& id) { return game::StageMapPath(id.gm, id.number); }

std::vector<MapId> AllMaps() {
  std::vector<MapId> maps;
  for (int n = 1; n <= kStageCount; ++n) maps.push_back({game::GameMode::GM_STAGE, n});
  for (int n = 1; n <= kRaceMapCount; ++n) maps.push_back({game::GameMode::GM_MULTI, n});
  maps.push_back({game::GameMode::GM_CHALLENGE, 0});
  return maps;
}

bool ParseMapList(const std::vector<std::string>& items, std::vector<MapId>& out, std::string& error) {
  // Results are appended to out with duplicates kept, and maps added before a bad token stay there
  // on failure.
  for (const std::string& item : items) {
    std::string token;
    std::istringstream in(item);
    while (std::getline(in, token, ',')) {
      if (token.empty()) continue;
      if (token == "all") {
        for (const MapId& id : AllMaps()) out.push_back(id);
        continue;
      }
      if (token == "challenge") {
        out.push_back({game::GameMode::GM_CHALLENGE, 0});
        continue;
      }
      const std::size_t dash = token.find('-');
      if (dash != std::string::npos) {
        MapId from, to;
        // Both ends must be of one kind: "M3-5" fails because 5 is a stage, while "3-12" adds ten
        // maps.
        if (!ParseOne(token.substr(0, dash), from) || !ParseOne(token.substr(dash + 1), to) || from.gm != to.gm ||
            to.number < from.number) {
          error = "not a range of maps: " + token;
          return false;
        }
        for (int n = from.number; n <= to.number; ++n) out.push_back({from.gm, n});
        continue;
      }
      MapId id;
      if (!ParseOne(token, id)) {
        error = "not a map: " + token + " (stages 1-400, race maps M01-M30, challenge, all)";
        return false;
      }
      out.push_back(id);
    }
  }
  return true;
}

}  // namespace dm::stagegen
