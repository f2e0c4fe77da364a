/*
 * Collects map entries in world units and turns them into the integer record of a stage map.
 * Plane, Object, Player and Mission all go through Add, which normalises the yaw and appends to
 * entries_; MirrorX changes those entries in place, and Record reads them without altering them.
 * Mirroring therefore has to come before Record to show in its result.
 */
#include "MapBuilder.h"

#include <cmath>

namespace dm::stagegen {

float NormalizeYaw(float yaw) {
  float y = std::fmod(yaw, 360.0f);
  if (y < 0.0f) y += 360.0f;
  // A tiny negative yaw plus 360 can round to exactly 360 as a float; this brings it back to 0.
  if (y >= 360.0f) y -= 360.0f;
  return y;
}

MapEntry& MapBuilder::Add(MapList list, const std::string& name, glm::vec3 position, float yaw, glm::vec3 scale) {
  MapEntry entry;
  entry.list = list;
  entry.templateName = name;
  entry.position = position;
  entry.yaw = NormalizeYaw(yaw);
  entry.scale = scale;
  entries_.push_back(std::move(entry));
  return entries_.back();
}

MapEntry& MapBuilder::Plane(const std::string& name, glm::vec3 position, float yaw, glm::vec3 scale) {
  return Add(MapList::Plane, name, position, yaw, scale);
}
MapEntry& MapBuilder::Object(const std::string& name, glm::vec3 position, float yaw, glm::vec3 scale) {
  return Add(MapList::Object, name, position, yaw, scale);
}
MapEntry& MapBuilder::Player(glm::vec3 position, float yaw) {
  return Add(MapList::Player, "PlayerCar", position, yaw, glm::vec3(1.0f));
}
MapEntry& MapBuilder::Mission(const std::string& name, glm::vec3 position, float yaw, glm::vec3 scale) {
  return Add(MapList::Mission, name, position, yaw, scale);
}

void MapBuilder::MirrorX() {
  for (MapEntry& e : entries_) {
    e.position.x = -e.position.x;
    // The gate's arm reaches along its +x from the post: turned half round it still spans
    // the same opening once the post has moved to the other side.
    if (e.templateName == "Gate") {
      // A gate at yaw 30 turns to 150, where another object would turn to 330.
      e.yaw = NormalizeYaw(180.0f - e.yaw);
    } else {
      e.yaw = NormalizeYaw(-e.yaw);
    }
  }
}

game::GSE_MainClass MapBuilder::Record() const {
  game::GSE_MainClass map;
  std::map<std::string, int> copies;
  for (const MapEntry& e : entries_) {
    game::GSE_SubClass sub;
    // Copies are counted per template name across all lists: "Gate", then "Gate (1)", then "Gate
    // (2)". The bus keeps its bare name.
    const int n = copies[e.templateName]++;
    sub.Name = e.list == MapList::Player ? std::string("PlayerCar")
                                         : (n == 0 ? e.templateName : e.templateName + " (" + std::to_string(n) + ")");
    sub.Transform = {game::ToMapInt(e.position.x), game::ToMapInt(e.position.y), game::ToMapInt(e.position.z),
                     0, game::ToMapInt(NormalizeYaw(e.yaw)), 0,
                     game::ToMapInt(e.scale.x), game::ToMapInt(e.scale.y), game::ToMapInt(e.scale.z)};
    // A yaw that rounds to 360.0 is the same as 0.
    if (sub.Transform[4] >= 3600) sub.Transform[4] -= 3600;
    for (const float o : e.options) sub.Option.push_back(game::ToMapInt(o));
    switch (e.list) {
      case MapList::Plane: map.InGamePlane.push_back(std::move(sub)); break;
      case MapList::Object: map.InGameObject.push_back(std::move(sub)); break;
      case MapList::Player: map.InGamePlayer.push_back(std::move(sub)); break;
      case MapList::Mission: map.InGameMissionObject.push_back(std::move(sub)); break;
    }
  }
  return map;
}

}  // namespace dm::stagegen
