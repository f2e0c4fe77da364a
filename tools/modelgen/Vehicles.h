#pragma once
// The vehicles: sixteen buses, the eighteen traffic cars, the patrol car and the cart, each a
// body model whose wheels are separate models placed by the prefab at the positions listed
// here (the wheel meshes are centred on their axle, which runs along x).
//
// Model frame of every vehicle: origin on the ground under the middle of the body, +z to the
// front, +x to the right, y up. Wheel centres sit at the wheel radius above the ground.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Model.h"

namespace dm::modelgen {

// One wheel child of a vehicle prefab.
struct WheelPlace {
  std::string name;  // "Wheel_Front_L" ...
  glm::vec3 position{0.0f};
};

struct VehicleLayout {
  std::string name;        // model and prefab name, "Bus_01", "Car_Sedan1"
  std::string style;       // what it is, for the documents
  std::string folder;      // "Models/Buses", "Models/Cars"
  std::string wheelModel;  // "Models/Wheels/Wheel_Bus"
  std::string shadowModel; // "Models/Shadows/Shadow_Bus"
  float wheelRadius = 0.5f;
  float track = 1.0f;              // wheel centre distance from the middle, x
  std::vector<float> axles;        // z of each axle, front first
  glm::vec3 boundsMin{0.0f};       // body model bounds (wheels excluded)
  glm::vec3 boundsMax{0.0f};
  int maxTriangles = 3000;
  bool brakeLamps = false;         // submesh 1 holds the brake lamps
  // Buses only: the mirror and cockpit camera places the body is built around.
  glm::vec3 leftCamera{0.0f};
  glm::vec3 backCamera{0.0f};
  glm::vec3 cockpit{0.0f};
  // Points that must lie inside the body (the bus template's body probes).
  std::vector<glm::vec3> probes;

  // The wheel children: front axle "Wheel_Front_L/R", second "Wheel_Rear_L/R", third
  // "Wheel_Rear_L1/R1" (the names the bus controller looks for, in its order).
  std::vector<WheelPlace> Wheels() const;
};

struct VehicleModel {
  VehicleLayout layout;
  Model body;
};

std::vector<VehicleModel> BuildBuses();
std::vector<VehicleModel> BuildCars();

// The wheel places and body sizes of every vehicle as markdown tables (the README holds them).
std::string VehicleTables();

// The shared wheel models ("Wheel_Bus", "Wheel_Car", "Wheel_CarLarge", "Wheel_Cart") and the
// soft shadows laid under the vehicles.
std::vector<Model> BuildWheels();
std::vector<Model> BuildShadows();

// The uv every brake lamp vertex carries: with the bus materials' texture scale of 0.25 it
// lands on the lamp column of the lamp texture (see Materials.cpp).
inline constexpr float kLampU = 3.5f;
inline constexpr float kLampV = 0.5f;

}  // namespace dm::modelgen
