/*
 * Turns a stack of horizontal outlines, the shell, into a dressed bus: Body lofts the shell into
 * one solid and the other pieces are laid around its outside. The skins on the sides, front and
 * rear look up the outline at their own height, so a change to the shell moves them with it. Skins
 * that overlap are kept apart only by how far each stands proud, so those small offsets decide
 * what is visible. The kit adds straight into the caller's model and keeps nothing between calls,
 * so pieces may be added in any order.
 */
#include "BusKit.h"

#include <algorithm>
#include <cmath>

#include "Palette.h"
#include "VehicleParts.h"

namespace dm::modelgen {

// Builds three or four levels from the bottom up. Roof 3.1, rakes 0.12 and 0.05, rakeFrom 1.3 and
// roofEdge 0.16 give levels at y 1.08, 1.3, 2.94 and 3.1, with the front at z 5.15, 5.15, 5.03 and
// 4.934. Heights must rise, so rakeFrom has to stay below roof minus roofEdge.
std::vector<Footprint> StraightShell(float roof, float frontRake, float rearRake, float rakeFrom, float cutFront,
                                     float cutRear, float roofEdge) {
  using namespace bus;
  std::vector<Footprint> levels;
  levels.push_back({kArchTop, kHalfWidth, kFront, kRear, cutFront, cutRear});
  if (rakeFrom > kArchTop + 0.01f && (frontRake > 0.0f || rearRake > 0.0f)) {
    levels.push_back({rakeFrom, kHalfWidth, kFront, kRear, cutFront, cutRear});
  }
  const float zf = kFront - frontRake, zr = kRear + rearRake;
  levels.push_back({roof - roofEdge, kHalfWidth, zf, zr, cutFront, cutRear});
  const float topHalf = kHalfWidth - roofEdge * 0.75f;
  // The cuts are capped at 80 percent of the narrowed half width, so the roof keeps a flat edge at
  // the front and rear.
  levels.push_back({roof, topHalf, zf - roofEdge * 0.6f, zr + roofEdge * 0.45f, std::min(cutFront, topHalf * 0.8f),
                    std::min(cutRear, topHalf * 0.8f)});
  return levels;
}

// The model and layout are held by reference and must outlive the kit; the shell becomes its own.
BusKit::BusKit(Model& model, const VehicleLayout& layout, std::vector<Footprint> shell)
    : m_(model), layout_(layout), shell_(std::move(shell)) {}

float BusKit::FrontHalf(float y) const {
  const Footprint f = FootprintAt(shell_, y);
  return f.halfWidth - f.cutFront;
}

float BusKit::RearHalf(float y) const {
  const Footprint f = FootprintAt(shell_, y);
  return f.halfWidth - f.cutRear;
}

void BusKit::Body(const Color& color) { m_.Solid(LoftY(shell_), color); }

void BusKit::Skirt(const Color& color, const Color& lip) {
  ArchLayout arches;
  arches.axles = layout_.axles;
  arches.half = bus::kArchHalf;
  arches.bottom = bus::kSkirtBottom;
  arches.top = bus::kArchTop;
  AddSkirt(m_, shell_.front(), arches, color, lip);
}

void BusKit::SideBandOn(float side, float z0, float z1, float y0, float y1, const Color& color, float proud) {
  const Footprint f = FootprintAt(shell_, (y0 + y1) * 0.5f);
  // The band stops where the corner cuts begin: a front at 5.15 with a cut of 0.12 ends it at
  // 5.03. The outline is read at mid height only, so the ends of a tall band do not follow a rake.
  z0 = std::max(z0, f.zRear + f.cutRear);
  z1 = std::min(z1, f.zFront - f.cutFront);
  // This also drops ranges that the clamping has turned inside out.
  if (z1 - z0 < 0.01f || y1 - y0 < 0.005f) return;
  const float inner = f.halfWidth - 0.01f, outer = f.halfWidth + proud;
  m_.Box({side * (inner + outer) * 0.5f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, {outer - inner, y1 - y0, z1 - z0}, color);
}

void BusKit::SideBand(float z0, float z1, float y0, float y1, const Color& color, float proud) {
  SideBandOn(-1.0f, z0, z1, y0, y1, color, proud);
  SideBandOn(1.0f, z0, z1, y0, y1, color, proud);
}

void BusKit::SideWindows(float z0, float z1, float y0, float y1, int panes, const Color& glass, const Color& pillar,
                         float pillarWidth) {
  SideBand(z0, z1, y0, y1, glass, 0.01f);
  // At least one pane, which keeps the division below from hitting zero. There is one pillar more
  // than panes, the outer two centred on the ends of the glass.
  panes = std::max(panes, 1);
  for (int i = 0; i <= panes; ++i) {
    const float z = z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(panes);
    SideBand(z - pillarWidth * 0.5f, z + pillarWidth * 0.5f, y0 - 0.02f, y1 + 0.02f, pillar, 0.02f);
  }
}

void BusKit::Door(float zCenter, float width, float y0, float y1, const Color& frame, const Color& glass,
                  float side) {
  const float half = width * 0.5f;
  SideBandOn(side, zCenter - half, zCenter + half, y0, y1, frame, 0.026f);
  // A width of 1.15 gives leaves of 0.505, each running from 0.025 to 0.53 off the centre, with
  // 0.045 of frame left outside.
  const float leaf = half - 0.07f;
  for (float s : {-1.0f, 1.0f}) {
    const float zc = zCenter + s * (leaf * 0.5f + 0.025f);
    SideBandOn(side, zc - leaf * 0.5f, zc + leaf * 0.5f, y0 + 0.1f, y1 - 0.09f, glass, 0.036f);
  }
  // A rubber seam and a grab rail line.
  SideBandOn(side, zCenter - 0.015f, zCenter + 0.015f, y0 + 0.05f, y1 - 0.05f, pal::Black, 0.04f);
  SideBandOn(side, zCenter - half + 0.02f, zCenter + half - 0.02f, y0 + 0.9f, y0 + 0.95f, frame, 0.04f);
}

void BusKit::FacePanel(bool front, float x0, float x1, float y0, float y1, const Color& color, float proud) {
  // The skirt continues the shell's lowest footprint down to the skirt bottom.
  std::vector<Footprint> levels = shell_;
  Footprint skirt = shell_.front();
  skirt.y = bus::kSkirtBottom;
  levels.insert(levels.begin(), skirt);
  AddFacePanel(m_, levels, front, x0, x1, y0, y1, color, proud);
}

void BusKit::FrontPanel(float x0, float x1, float y0, float y1, const Color& color, float proud) {
  FacePanel(true, x0, x1, y0, y1, color, proud);
}

void BusKit::RearPanel(float x0, float x1, float y0, float y1, const Color& color, float proud) {
  FacePanel(false, x0, x1, y0, y1, color, proud);
}

void BusKit::RoofBox(float x, float z, const glm::vec3& size, const Color& color) {
  // Sunk 1 cm into the roof, so a box 0.02 tall shows only 1 cm.
  m_.Box({x, roof() + size.y * 0.5f - 0.01f, z}, size, color);
}

void BusKit::Bumpers(const Color& color, float top) {
  using namespace bus;
  const Footprint& base = shell_.front();
  // Uses kBumper and not the shell's own front, so a short cab behind a bonnet still gets its
  // bumper at z 5.25. The clips below keep the outer 0.22 at each end.
  Footprint outline{0.0f, base.halfWidth + 0.01f, kBumper, -kBumper, base.cutFront + 0.06f, base.cutRear + 0.06f};
  const std::vector<glm::vec2> plan = FootprintCorners(outline);
  const float y0 = kSkirtBottom - 0.02f;
  m_.Solid(Prism(ClipPolygon(plan, {0.0f, -1.0f}, -(kFront - 0.12f)), y0, top), color);
  m_.Solid(Prism(ClipPolygon(plan, {0.0f, 1.0f}, kRear + 0.12f), y0, top), color);
}

void BusKit::Plates(float frontY, float rearY) {
  using namespace bus;
  m_.Box({0.0f, frontY, kBumper + 0.004f}, {0.52f, 0.12f, 0.02f}, pal::White);
  m_.Box({0.0f, rearY, RearZ(rearY) - 0.012f}, {0.52f, 0.12f, 0.02f}, pal::Lemon);
}

void BusKit::Headlights(float y0, float y1, const Color& lamp, const Color& indicator) {
  const float half = FrontHalf(y0);
  for (float s : {-1.0f, 1.0f}) {
    // Ranges measured inward from the corner, mirrored to each side.
    auto panel = [&](float fromEdge, float toEdge, float ya, float yb, const Color& c, float proud) {
      // On the left s is -1 and a ends up above b, hence the min and max. With a flat half of 1.13
      // the lamp covers 0.51 to 0.89.
      const float a = s * (half - toEdge), b = s * (half - fromEdge);
      FrontPanel(std::min(a, b), std::max(a, b), ya, yb, c, proud);
    };
    panel(0.03f, 0.66f, y0 - 0.04f, y1 + 0.04f, pal::Black, 0.014f);
    panel(0.24f, 0.62f, y0, y1, lamp, 0.024f);
    panel(0.07f, 0.2f, y0, y1, indicator, 0.024f);
  }
}

void BusKit::RoundLights(float x, float y, float z, float radius, const Color& lamp, const Color& rim) {
  for (float s : {-1.0f, 1.0f}) {
    m_.Cylinder({s * x, y, z + 0.03f}, radius, 0.06f, 'z', 12, rim);
    m_.Cylinder({s * x, y, z + 0.05f}, radius * 0.74f, 0.06f, 'z', 12, lamp);
  }
}

void BusKit::BrakeLamp(const glm::vec3& center, const glm::vec3& size) { AddBrakeLamp(m_, center, size); }

void BusKit::TailLights(float y0, float y1, float width) {
  const float half = RearHalf(y0);
  const float z = RearZ(y0);
  for (float s : {-1.0f, 1.0f}) {
    const float xc = s * (half - 0.06f - width * 0.5f);
    RearPanel(xc - width * 0.5f - 0.04f, xc + width * 0.5f + 0.04f, y0 - 0.3f, y1 + 0.04f, pal::Black, 0.012f);
    BrakeLamp({xc, (y0 + y1) * 0.5f, z - 0.025f}, {width, y1 - y0, 0.06f});
    RearPanel(xc - width * 0.5f, xc + width * 0.5f, y0 - 0.26f, y0 - 0.15f, pal::Indicator, 0.02f);
    RearPanel(xc - width * 0.5f, xc + width * 0.5f, y0 - 0.13f, y0 - 0.03f, pal::ReverseLamp, 0.02f);
  }
}

void BusKit::Mirrors(const Color& arm, const Color& housing) {
  const glm::vec3 cam = layout_.leftCamera;
  // Cameras above 2.3 get arms hung from the roof edge, lower ones get arms from the side wall.
  const bool high = cam.y > 2.3f;
  for (float s : {-1.0f, 1.0f}) {
    const float x = s * std::fabs(cam.x);
    // The housing sits just behind the camera (the camera looks back along -z).
    const glm::vec3 housingCenter(x, cam.y + 0.04f, cam.z + 0.13f);
    m_.Box(housingCenter, {0.14f, 0.38f, 0.1f}, housing);
    m_.Box({x, cam.y + 0.04f, cam.z + 0.075f}, {0.1f, 0.32f, 0.012f}, pal::GlassLight);
    glm::vec3 attach;
    if (high) {
      const float y = roof() - 0.15f;
      attach = glm::vec3(s * (FrontHalf(y) - 0.05f), y, FrontZ(y) - 0.04f);
    } else {
      const float y = cam.y + 0.12f;
      // On a short cab the second term wins: a front at 3.1 and a camera at 2.9 give 2.85, so the
      // arm still starts on the wall.
      attach = glm::vec3(s * (FootprintAt(shell_, y).halfWidth - 0.02f), y, std::min(cam.z + 0.45f, FrontZ(y) - 0.25f));
    }
    const glm::vec3 tip(x - s * 0.02f, cam.y + (high ? 0.2f : 0.12f), cam.z + 0.14f);
    m_.Beam(attach, tip, 0.05f, 0.05f, arm);
  }
}

void BusKit::Wipers(float y, const Color& color) {
  // Parked along the bottom of the windscreen.
  for (float s : {-1.0f, 1.0f}) {
    const glm::vec3 a(s * 0.1f, y, FrontZ(y) + 0.035f);
    const float y2 = y + 0.09f;
    // Each blade crosses the middle, from x 0.1 to -0.68 or mirrored. The depth is looked up at
    // both ends so that the blade leans with a raked windscreen.
    const glm::vec3 b(s * 0.1f - s * 0.78f, y2, FrontZ(y2) + 0.035f);
    m_.Beam(a, b, 0.03f, 0.02f, color);
  }
}

void BusKit::DestinationSign(float y0, float y1, const Color& frame, const Color& led) {
  FrontPanel(-0.95f, 0.95f, y0, y1, frame, 0.016f);
  FrontPanel(-0.78f, 0.78f, y0 + 0.06f, y1 - 0.06f, led, 0.024f);
}

}  // namespace dm::modelgen
