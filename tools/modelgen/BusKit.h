#pragma once
// The pieces every bus is assembled from. A bus is 2.5 m wide (x from -1.25 to 1.25) and
// 10.3 m long over its body (z from -5.15 to 5.15, bumpers to 5.25), so the body probes of the
// bus template at x 1.1 to 1.2, z 4.9 sit just inside its corners. The shell is one lofted solid
// from the arch top to the roof; being one closed hull it is invisible from the cockpit camera
// inside it, and everything else is dressed onto its outside: skirts with wheel arches,
// windows, doors, stripes, lamps, bumpers, mirrors at the mirror cameras, roof equipment.
#include <vector>

#include "Model.h"
#include "Shapes.h"
#include "Vehicles.h"

namespace dm::modelgen {

namespace bus {
inline constexpr float kHalfWidth = 1.25f;
inline constexpr float kFront = 5.15f;
inline constexpr float kRear = -5.15f;
inline constexpr float kBumper = 5.25f;
inline constexpr float kSkirtBottom = 0.32f;
inline constexpr float kArchTop = 1.08f;
inline constexpr float kArchHalf = 0.62f;
inline constexpr float kWheelRadius = 0.5f;
inline constexpr float kTrack = 1.0f;
}  // namespace bus

class BusKit {
 public:
  // `shell` runs from the arch top (its first level) to the roof (its last).
  BusKit(Model& model, const VehicleLayout& layout, std::vector<Footprint> shell);

  const std::vector<Footprint>& shell() const { return shell_; }
  float roof() const { return shell_.back().y; }
  float FrontZ(float y) const { return FootprintAt(shell_, y).zFront; }
  float RearZ(float y) const { return FootprintAt(shell_, y).zRear; }
  // Half width of the flat front / rear face at height y (inside the corner cuts).
  float FrontHalf(float y) const;
  float RearHalf(float y) const;

  // The shell, and the skirt below it with gaps over the wheels, dark wells and arch lips.
  void Body(const Color& color);
  void Skirt(const Color& color, const Color& lip);

  // A thin skin on both sides (x = +-1.25) from z0 to z1, y0 to y1: stripes, bands, glass.
  void SideBand(float z0, float z1, float y0, float y1, const Color& color, float proud = 0.012f);
  void SideBandOn(float side, float z0, float z1, float y0, float y1, const Color& color, float proud = 0.012f);
  // Glass from z0 to z1 with `panes` windows split by pillars of the given colour.
  void SideWindows(float z0, float z1, float y0, float y1, int panes, const Color& glass, const Color& pillar,
                   float pillarWidth = 0.09f);
  // A passenger door, frame and two glass leaves, on the right side (+1, the kerb side) or the
  // left (-1).
  void Door(float zCenter, float width, float y0, float y1, const Color& frame, const Color& glass,
            float side = 1.0f);

  // Skins that follow the shell's front or rear face between heights y0 and y1 and across
  // x0..x1 (clamped to the flat face), `proud` in front of it. Bent over a raked front.
  void FrontPanel(float x0, float x1, float y0, float y1, const Color& color, float proud = 0.012f);
  void RearPanel(float x0, float x1, float y0, float y1, const Color& color, float proud = 0.012f);
  // A box sitting on the roof.
  void RoofBox(float x, float z, const glm::vec3& size, const Color& color);

  void Bumpers(const Color& color, float top = 0.62f);
  void Plates(float frontY, float rearY);
  // Square headlights and indicators at the lower front corners.
  void Headlights(float y0, float y1, const Color& lamp, const Color& indicator);
  // Round headlights (retro faces, bonnets) on a face at z, both sides.
  void RoundLights(float x, float y, float z, float radius, const Color& lamp, const Color& rim);
  // Brake lamps (submesh 1, on the lamp texel), with indicators and reversing lamps beside.
  void TailLights(float y0, float y1, float width);
  // A brake lamp box anywhere (high-level lamps).
  void BrakeLamp(const glm::vec3& center, const glm::vec3& size);
  void Mirrors(const Color& arm, const Color& housing);
  void Wipers(float y, const Color& color);
  void DestinationSign(float y0, float y1, const Color& frame, const Color& led);

 private:
  void FacePanel(bool front, float x0, float x1, float y0, float y1, const Color& color, float proud);

  Model& m_;
  const VehicleLayout& layout_;
  std::vector<Footprint> shell_;
};

// A common shell: straight sides, the front and rear faces raked back by `frontRake` /
// `rearRake` between `rakeFrom` and the roof, corners cut in plan, a chamfered roof edge.
std::vector<Footprint> StraightShell(float roof, float frontRake, float rearRake, float rakeFrom, float cutFront,
                                     float cutRear, float roofEdge);

}  // namespace dm::modelgen
