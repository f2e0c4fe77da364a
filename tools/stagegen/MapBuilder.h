#pragma once
// Collects the entries of one stage map the way the layout tool numbers copies: the first
// copy of a template is "Cone", the next "Cone (1)", "Cone (2)" ... across the whole map,
// so every object keeps a readable, unique name. Positions are in world units; the x10
// integers of the file are made only when the record is taken.
//
//   MapBuilder b;
//   b.Plane("Ground", {0, 0, 0});
//   b.Object("Item_Coin", {0, 0, 20});
//   GSE_MainClass map = b.Record();
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/stage/StageMap.h"

namespace dm::stagegen {

// Which list of the map an entry goes to.
enum class MapList { Plane, Object, Player, Mission };

struct MapEntry {
  MapList list = MapList::Object;
  std::string templateName;
  glm::vec3 position{0.0f};
  float yaw = 0.0f;  // degrees; positive turns +z toward +x
  glm::vec3 scale{1.0f};
  std::vector<float> options;  // three per behaviour, in world values
};

class MapBuilder {
 public:
  MapEntry& Plane(const std::string& name, glm::vec3 position, float yaw = 0.0f, glm::vec3 scale = glm::vec3(1.0f));
  MapEntry& Object(const std::string& name, glm::vec3 position, float yaw = 0.0f, glm::vec3 scale = glm::vec3(1.0f));
  MapEntry& Player(glm::vec3 position, float yaw);
  MapEntry& Mission(const std::string& name, glm::vec3 position, float yaw = 0.0f,
                    glm::vec3 scale = glm::vec3(1.0f));
  MapEntry& Add(MapList list, const std::string& name, glm::vec3 position, float yaw, glm::vec3 scale);

  std::vector<MapEntry>& entries() { return entries_; }
  const std::vector<MapEntry>& entries() const { return entries_; }

  // Mirrors the layout in x (x -> -x, yaw -> -yaw); the templates that are not symmetric
  // about their own z axis get the turn that keeps them doing the same job.
  void MirrorX();

  // The map record: names numbered per template in entry order, lists in entry order.
  game::GSE_MainClass Record() const;

 private:
  std::vector<MapEntry> entries_;
};

// Yaw in [0, 360).
float NormalizeYaw(float yaw);

}  // namespace dm::stagegen
