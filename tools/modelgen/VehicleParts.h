#pragma once
// Pieces shared by the bus and car bodies: the skirt with its wheel arches, skins that follow a
// lofted body's faces (windows, lamps, stripes) and the brake lamps.
#include <vector>

#include "Model.h"
#include "Shapes.h"

namespace dm::modelgen {

struct ArchLayout {
  std::vector<float> axles;  // z of each axle
  float half = 0.62f;        // half length of an arch opening
  float bottom = 0.32f;      // skirt bottom
  float top = 1.08f;         // arch top = bottom of the lofted body
  float wellHalfWidth = 0.78f;
  float wellBottom = 0.55f;
};

// The skirt under a lofted body (the footprint of its lowest level), split by the arch
// openings, with dark wells, dark arch ceilings and lips on both sides.
void AddSkirt(Model& m, const Footprint& base, const ArchLayout& arches, const Color& color, const Color& lip);

// A skin on the front (or rear) face of the levels between heights y0 and y1 and x0..x1
// (clamped inside the corner cuts), `proud` off the face. One quad per level interval.
void AddFacePanel(Model& m, const std::vector<Footprint>& levels, bool front, float x0, float x1, float y0, float y1,
                  const Color& color, float proud);
// A skin on the left (side -1) or right (+1) face between z0..z1 (clamped to the flat side)
// and heights y0..y1, following a side that leans in toward the roof.
void AddSidePanel(Model& m, const std::vector<Footprint>& levels, float side, float z0, float z1, float y0, float y1,
                  const Color& color, float proud);

// A brake lamp: a box in submesh 1 whose vertices all carry the lamp uv, so the bus materials
// light it when the brake is on.
void AddBrakeLamp(Model& m, const glm::vec3& center, const glm::vec3& size);

}  // namespace dm::modelgen
