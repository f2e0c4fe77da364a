/*
 * Judges one stage map from its text and trims a map down to a single mission. CheckMapStructure
 * parses the text, walks each list in kStageLists entry by entry, and collects problem lines,
 * pickup counts and the centres of the ground tiles on the way. Only after that walk does it test
 * the bus against the collected tiles and look at the totals. KeepMission works on an already
 * parsed map and shares only the arrow test with the check.
 */
#include "MapCheck.h"

#include <array>
#include <cmath>
#include <string_view>

#include <glm/trigonometric.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace dm::stagecheck {
namespace {

constexpr float kHalfTile = 20.0f;
// The bus's body seen from above (the body box of "PlayerCar").
constexpr float kBusHalfWidth = 1.25f;
constexpr float kBusHalfLength = 5.2f;
constexpr int kMaxCoins = 31;

// Gives text such as InGameObject[3] "Gate (1)", with the list's own name in front; the index is
// the entry's place in its list, counted from 0.
std::string Label(const game::StageList& list, std::size_t i, const game::GSE_SubClass& e) {
  return std::string(list.listName) + "[" + std::to_string(i) + "] \"" + e.Name + "\"";
}

// How many of the option-taking behaviours a template carries.
int BehaviourCount(const std::string& path) {
  // Counts on a real copy of the template, looking at the components of its top object only. A
  // template that cannot be loaded counts as 0. The holder is switched off before the copy goes
  // under it.
  const auto prefab = Resources::Load<Prefab>(path);
  if (!prefab) return 0;
  GameObject* holder = GameObject::Create("StageCheckHolder");
  holder->SetActive(false);
  GameObject* object = Instantiate(*prefab, holder->transform());
  int count = 0;
  if (object != nullptr) {
    for (const auto& component : object->components()) {
      for (const game::StageBehaviour& behaviour : game::kStageBehaviours) {
        // Wrapping one side in string_view compares the characters of the names, not the addresses
        // of two C strings.
        if (std::string_view(component->TypeName()) == behaviour.typeName) ++count;
      }
    }
  }
  DestroyImmediate(holder);
  return count;
}

bool IsArrow(const game::GSE_SubClass& e) { return game::ParseEntryName(e.Name).templateName == "ArrowMObject"; }

}  // namespace

std::vector<std::string> CheckMapStructure(const std::string& text, const std::string& source, MapFacts& facts) {
  std::vector<std::string> problems;
  facts = MapFacts{};
  game::GSE_MainClass map;
  {
    // The capture lives only in this block, so just the reader's messages become problems. A map
    // can parse and still be faulted here, for a logged line containing "Stage map".
    LogCapture log;
    if (!game::ParseStageMap(text, source, map)) {
      problems.push_back("not readable as a map");
      return problems;
    }
    for (const std::string& line : log.Lines()) {
      if (line.find("Stage map") != std::string::npos) problems.push_back(line);
    }
  }
  std::vector<glm::vec2> ground;
  for (const game::StageList& list : game::kStageLists) {
    const auto& entries = map.*(list.entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const game::GSE_SubClass& e = entries[i];
      const std::string templateName = game::ParseEntryName(e.Name).templateName;
      const std::string path = std::string("Prefabs/Ingame/") + list.groupName + "/" + templateName;
      if (!Resources::Exists<Prefab>(path)) {
        problems.push_back(Label(list, i, e) + ": no template " + path);
        // The checks below need the template, so a skipped entry adds no ground tile and no pickup
        // to the counts either.
        continue;
      }
      // Must come before the ground tiles are gathered, which reads Transform[0] and Transform[2]
      // by index.
      if (e.Transform.size() != game::kStageTransformCount) {
        problems.push_back(Label(list, i, e) + ": " + std::to_string(e.Transform.size()) + " Transform values, not 9");
        continue;
      }
      const int behaviours = BehaviourCount(path);
      if (e.Option.size() != static_cast<std::size_t>(behaviours) * game::kStageOptionsPerBehaviour) {
        problems.push_back(Label(list, i, e) + ": " + std::to_string(e.Option.size()) + " options, its template needs " +
                           std::to_string(behaviours * 3));
      }
      for (const std::int32_t o : e.Option) {
        // Map integers hold tenths: 25 stands for 2.5 and is reported, 30 stands for 3 and passes.
        // One report per entry is enough, hence the break.
        if (o % 10 != 0) {
          problems.push_back(Label(list, i, e) + ": option " + std::to_string(o) + " loses its tenths on reading");
          break;
        }
      }
      if (list.entries == &game::GSE_MainClass::InGamePlane && templateName == "Ground") {
        ground.push_back({game::FromMapInt(e.Transform[0]), game::FromMapInt(e.Transform[2])});
      }
      if (list.entries == &game::GSE_MainClass::InGameObject) {
        facts.coins += templateName == "Item_Coin";
        facts.stars += templateName == "Item_Star";
        facts.lives += templateName == "Item_Life";
      }
    }
  }
  for (const game::GSE_SubClass& e : map.InGameMissionObject) facts.missions += IsArrow(e) ? 0 : 1;

  if (map.InGamePlayer.size() != 1) {
    problems.push_back(std::to_string(map.InGamePlayer.size()) + " buses in InGamePlayer, not 1");
  } else if (map.InGamePlayer[0].Transform.size() == game::kStageTransformCount) {
    // Every corner of the bus on a ground tile.
    const auto& t = map.InGamePlayer[0].Transform;
    const glm::vec2 centre(game::FromMapInt(t[0]), game::FromMapInt(t[2]));
    const float yaw = glm::radians(game::FromMapInt(t[4]));
    // Here a vec2 holds world x and z. Yaw 0 gives forward (0, 1) and right (1, 0); yaw 90 gives
    // forward (1, 0) and right (0, -1).
    const glm::vec2 forward(std::sin(yaw), std::cos(yaw)), right(std::cos(yaw), -std::sin(yaw));
    for (const float s : {-1.0f, 1.0f}) {
      for (const float f : {-1.0f, 1.0f}) {
        const glm::vec2 corner = centre + right * (s * kBusHalfWidth) + forward * (f * kBusHalfLength);
        bool onGround = false;
        // Each corner may rest on a different tile, and edges count as ground. A bus at (0, 18)
        // with yaw 0 has its front corners at z 23.2, so a tile at (0, 0) carries only the rear
        // ones and another at (0, 40) must carry the front.
        for (const glm::vec2& g : ground) {
          onGround |= std::fabs(corner.x - g.x) <= kHalfTile && std::fabs(corner.y - g.y) <= kHalfTile;
        }
        if (!onGround && problems.size() < 64) {
          problems.push_back("a corner of the bus stands off the ground at (" + std::to_string(corner.x) + ", " +
                             std::to_string(corner.y) + ")");
        }
      }
    }
  }
  if (facts.missions == 0) problems.push_back("no mission");
  if (!map.InGameMissionObject.empty() && IsArrow(map.InGameMissionObject.back())) {
    problems.push_back("the missions end with an arrow, which leads nowhere");
  }
  if (facts.stars != 1) problems.push_back(std::to_string(facts.stars) + " stars, not 1");
  if (facts.coins > kMaxCoins) problems.push_back(std::to_string(facts.coins) + " coins, more than 31");
  return problems;
}

game::GSE_MainClass KeepMission(const game::GSE_MainClass& map, int index) {
  game::GSE_MainClass out = map;
  out.InGameMissionObject.clear();
  std::vector<game::GSE_SubClass> arrows;
  int mission = 0;
  // Arrows are held back until the mission they precede turns up. For arrow A, mission 0, arrows B
  // and C, mission 1 and index 1, A is dropped with mission 0 and the result is B, C, mission 1.
  // An index past the last mission leaves the list empty.
  for (const game::GSE_SubClass& e : map.InGameMissionObject) {
    if (IsArrow(e)) {
      arrows.push_back(e);
      continue;
    }
    if (mission++ == index) {
      out.InGameMissionObject = arrows;
      out.InGameMissionObject.push_back(e);
      break;
    }
    arrows.clear();
  }
  return out;
}

}  // namespace dm::stagecheck
