#pragma once
// Sends random cars and buses along a highway in two directions, one car per direction
// every `genMinTime` to `genMaxTime` seconds, each from a random lane; a car drives 760
// units in 20 s and is removed.
//
// A car's end point is its local start minus 760 times its forward direction in the world,
// so the cars drive forward when the generator stands turned by 180 degrees about y (as
// inside the highway's gate piece, which the stage builder places at that angle).
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class HighwayCarGenerator : public Component {
  DM_COMPONENT(HighwayCarGenerator)

 public:
  static constexpr float kTravel = 760.0f;
  static constexpr float kTravelSeconds = 20.0f;

  float genMinTime = 2.0f;
  float genMaxTime = 4.0f;
  float genLeftTime = 0.0f;
  float genRightTime = 0.0f;
  std::vector<glm::vec3> genRightList{{-380.0f, 0.0f, 0.0f}, {-380.0f, 0.0f, 5.4f}, {-380.0f, 0.0f, 10.8f},
                                      {-380.0f, 0.0f, 16.2f}};
  std::vector<glm::vec3> genLeftList{{380.0f, 0.0f, 29.4f}, {380.0f, 0.0f, 34.8f}, {380.0f, 0.0f, 40.2f},
                                     {380.0f, 0.0f, 45.6f}};

  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  float DrawInterval() const;
  // Starts one car from a lane of `lanes`, facing `yaw` degrees.
  void SendCar(const std::vector<glm::vec3>& lanes, float yaw);
};

}  // namespace dm::game
