/*
 * Builds the buses and cars and prints their layouts as two Markdown tables, so the figures come
 * from the models themselves.
 */
#include "Vehicles.h"

namespace dm::modelgen {

std::string VehicleTables() {
  auto vec = [](const glm::vec3& p) {
    return "(" + FormatNumber(p.x, 2) + ", " + FormatNumber(p.y, 2) + ", " + FormatNumber(p.z, 2) + ")";
  };
  std::string out;
  for (const std::vector<VehicleModel>& group : {BuildBuses(), BuildCars()}) {
    out += "| Model | Kind | Wheel model | Radius | Track x | Axles z (front first) | Body bounds min | Body bounds max |\n";
    out += "|---|---|---|---|---|---|---|---|\n";
    for (const VehicleModel& v : group) {
      const VehicleLayout& l = v.layout;
      std::string axles;
      for (float z : l.axles) axles += (axles.empty() ? "" : ", ") + FormatNumber(z);
      // Keeps what follows the last slash: "a/b" gives "b". Without a slash, rfind returns npos,
      // and adding 1 wraps to 0, which keeps the whole name.
      out += "| " + l.name + " | " + l.style + " | " + l.wheelModel.substr(l.wheelModel.rfind('/') + 1) + " | " +
             FormatNumber(l.wheelRadius) + " | " + FormatNumber(l.track) + " | " + axles + " | " + vec(l.boundsMin) +
             " | " + vec(l.boundsMax) + " |\n";
    }
    out += "\n";
  }
  return out;
}

}  // namespace dm::modelgen
