/*
 * Builds body parts from footprints: a skirt broken by wheel arches, thin skins laid over a lofted
 * body's faces, and brake lamp boxes. Each function appends coloured solids to the caller's Model
 * and keeps no state of its own. The skirt is cut from one plan outline and walked rear to front,
 * while the skins read the same levels the body was lofted from, so they follow its slope. Both
 * skin functions need the levels sorted by rising y.
 */
#include "VehicleParts.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "Palette.h"
#include "Vehicles.h"

namespace dm::modelgen {
namespace {

struct Gap {
  float z0 = 0.0f;
  float z1 = 0.0f;
};

// The arch openings over the axles, merged where two axles sit close (a tandem).
std::vector<Gap> ArchGaps(const ArchLayout& arches) {
  // Sorting comes first because merging compares a gap only with the last one kept. With half =
  // 0.62, axles at -3.0 and -1.5 give -3.62..-2.38 and -2.12..-0.88; the 0.26 between them is
  // under 0.5, so they become one opening, -3.62..-0.88.
  std::vector<Gap> gaps;
  for (float z : arches.axles) gaps.push_back({z - arches.half, z + arches.half});
  std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.z0 < b.z0; });
  std::vector<Gap> merged;
  for (const Gap& g : gaps) {
    if (!merged.empty() && g.z0 - merged.back().z1 < 0.5f) {
      merged.back().z1 = std::max(merged.back().z1, g.z1);
    } else {
      merged.push_back(g);
    }
  }
  return merged;
}

}  // namespace

void AddSkirt(Model& m, const Footprint& base, const ArchLayout& arches, const Color& color, const Color& lip) {
  const std::vector<glm::vec2> plan = FootprintCorners(base);
  float start = base.zRear;
  auto piece = [&](float z0, float z1) {
    // Also catches negative lengths, which occur when an arch reaches past the end of the body.
    if (z1 - z0 < 0.05f) return;
    // ClipPolygon keeps dot(p, normal) <= limit, so this call keeps z <= z1 and the next, with
    // both signs flipped, keeps z >= z0. Clipping the real outline preserves the cut corners on
    // the end pieces.
    std::vector<glm::vec2> poly = ClipPolygon(plan, {0.0f, 1.0f}, z1);
    poly = ClipPolygon(poly, {0.0f, -1.0f}, -z0);
    // No lid: the body above closes it, and a lid would show as a floor from a cockpit camera.
    m.Solid(Prism(poly, arches.bottom, arches.top, true, false), color);
  };
  const float inset = 0.03f * (arches.top - arches.bottom);
  for (const Gap& g : ArchGaps(arches)) {
    piece(start, g.z0);
    start = g.z1;
    const float len = g.z1 - g.z0, mid = (g.z0 + g.z1) * 0.5f;
    // A dark well behind the tyres and a dark ceiling, so the arch reads as an opening.
    const float ceiling = arches.top - inset;
    m.Box({0.0f, (arches.wellBottom + ceiling) * 0.5f, mid},
          {arches.wellHalfWidth * 2.0f, ceiling - arches.wellBottom, len - 0.04f}, pal::Black);
    // The slab spans ceiling - 0.002 to ceiling + 0.018. With the default heights that is about
    // 1.055 to 1.075, just under the body's bottom at 1.08.
    m.Box({0.0f, ceiling + 0.008f, mid}, {2.0f * base.halfWidth - 0.06f, 0.02f, len - 0.02f}, pal::Black);
    const float lipHeight = std::max(0.06f, 0.16f * (arches.top - arches.bottom));
    for (float side : {-1.0f, 1.0f}) {
      m.Box({side * (base.halfWidth - 0.005f), arches.top - lipHeight * 0.3f, mid}, {0.06f, lipHeight, len + 0.06f},
            lip);
    }
  }
  // Closes the stretch ahead of the last arch; with no axles this is the whole skirt.
  piece(start, base.zFront);
}

void AddFacePanel(Model& m, const std::vector<Footprint>& levels, bool front, float x0, float x1, float y0, float y1,
                  const Color& color, float proud) {
  for (size_t k = 0; k + 1 < levels.size(); ++k) {
    // Cuts the requested height range to this level interval, because the slope can change at each
    // level and one quad could not follow it.
    const float ya = std::max(y0, levels[k].y), yb = std::min(y1, levels[k + 1].y);
    if (yb - ya < 1e-3f) continue;
    auto corner = [&](float x, float y) {
      const Footprint f = FootprintAt(levels, y);
      // Limits x to the flat part between the corner cuts, 0.005 short of its edge. The face must
      // be wider than that margin, since std::clamp needs its bounds in order.
      const float half = f.halfWidth - (front ? f.cutFront : f.cutRear) - 0.005f;
      return glm::vec3(std::clamp(x, -half, half), y, front ? f.zFront : f.zRear);
    };
    const glm::vec3 a = corner(x0, ya), b = corner(x1, ya), c = corner(x1, yb), d = corner(x0, yb);
    m.Solid(Panel(a, b, c, d, {0.0f, 0.2f, front ? 1.0f : -1.0f}, proud), color);
  }
}

void AddSidePanel(Model& m, const std::vector<Footprint>& levels, float side, float z0, float z1, float y0, float y1,
                  const Color& color, float proud) {
  for (size_t k = 0; k + 1 < levels.size(); ++k) {
    const float ya = std::max(y0, levels[k].y), yb = std::min(y1, levels[k + 1].y);
    if (yb - ya < 1e-3f) continue;
    auto corner = [&](float z, float y) {
      const Footprint f = FootprintAt(levels, y);
      const float lo = f.zRear + f.cutRear + 0.005f, hi = f.zFront - f.cutFront - 0.005f;
      return glm::vec3(side * f.halfWidth, y, std::clamp(z, lo, hi));
    };
    const glm::vec3 a = corner(z0, ya), b = corner(z1, ya), c = corner(z1, yb), d = corner(z0, yb);
    // A panel lying wholly beyond the flat side has both z values clamped to the same limit, so
    // its edges shrink to nothing. It is skipped only when both edges collapse; one collapsed edge
    // still leaves a triangle.
    if (glm::length(b - a) < 0.01f && glm::length(c - d) < 0.01f) continue;
    m.Solid(Panel(a, b, c, d, {side, 0.1f, 0.0f}, proud), color);
  }
}

void AddBrakeLamp(Model& m, const glm::vec3& center, const glm::vec3& size) {
  m.SetSubmesh(1);
  Shape lamp = BoxShape(center, size);
  lamp.FillUv({kLampU, kLampV});
  m.Solid(std::move(lamp), pal::BrakeLamp);
  // Leaves the model on submesh 0 whatever was selected before, so parts added next do not join
  // the lamps.
  m.SetSubmesh(0);
}

}  // namespace dm::modelgen
