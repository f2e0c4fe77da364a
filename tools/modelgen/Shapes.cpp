/*
 * Builds triangle meshes out of rings, closed loops of points. The builders lay out rings, join
 * them with Bridge and close the ends with AddFace, where new triangles are wound and stored.
 * Callers pass a rough outward direction instead of minding the point order, and AddFace turns the
 * ring to match it. Faces share no vertices, so a corner is stored once for each face that meets
 * there. uvs and colors stay either empty or as long as positions.
 */
#include "Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace dm::modelgen {
namespace {

constexpr float kSamePoint = 1e-6f;

// Adds up the cross products of a fan from the first point, which gives the normal times twice the
// area, not a unit vector: a 2 x 2 square yields length 8. Summing keeps it right when the first
// three points lie on one line.
glm::vec3 RingNormal(const std::vector<glm::vec3>& ring) {
  glm::vec3 sum(0.0f);
  for (size_t i = 1; i + 1 < ring.size(); ++i) sum += glm::cross(ring[i] - ring[0], ring[i + 1] - ring[0]);
  return sum;
}

glm::vec3 Mean(const std::vector<glm::vec3>& points) {
  glm::vec3 sum(0.0f);
  for (const glm::vec3& p : points) sum += p;
  return points.empty() ? sum : sum / static_cast<float>(points.size());
}

std::vector<glm::vec3> Lift(const std::vector<glm::vec2>& planXZ, float y) {
  std::vector<glm::vec3> ring;
  ring.reserve(planXZ.size());
  for (const glm::vec2& p : planXZ) ring.emplace_back(p.x, y, p.y);
  return ring;
}

// Side faces between two rings of equal size. Each ring is convex in its own plane, so a face
// looks out where its edges lie away from their rings' middles: this holds for bodies that are
// not convex as a whole (a car's bonnet in front of its windscreen).
void Bridge(Shape& shape, const std::vector<glm::vec3>& lower, const std::vector<glm::vec3>& upper) {
  const glm::vec3 lowerMid = Mean(lower), upperMid = Mean(upper);
  const size_t n = lower.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    // The sum of the edge's offsets from both middles. Only its sign against the face normal
    // matters, so it needn't be exact or of unit length.
    const glm::vec3 out = (lower[i] + lower[j]) * 0.5f - lowerMid + (upper[i] + upper[j]) * 0.5f - upperMid;
    shape.AddQuad(lower[i], lower[j], upper[j], upper[i], out);
  }
}

}  // namespace

void Shape::AddFace(const std::vector<glm::vec3>& ringIn, const glm::vec3& outward) {
  std::vector<glm::vec3> ring;
  ring.reserve(ringIn.size());
  for (const glm::vec3& p : ringIn) {
    if (ring.empty() || glm::length(p - ring.back()) > kSamePoint) ring.push_back(p);
  }
  while (ring.size() > 1 && glm::length(ring.front() - ring.back()) <= kSamePoint) ring.pop_back();
  // Rings that collapse to a point or a line are dropped without a word. Builders rely on this: a
  // footprint with no corner cuts repeats its corners, and the empty faces between them vanish
  // here.
  if (ring.size() < 3) return;
  const glm::vec3 normal = RingNormal(ring);
  if (glm::length(normal) < 1e-9f) return;
  // A reversed ring also changes the order in which the vertices are stored, so uvs or colours set
  // afterwards should be worked out from the positions.
  if (glm::dot(normal, outward) < 0.0f) std::reverse(ring.begin(), ring.end());
  const std::uint32_t base = static_cast<std::uint32_t>(positions.size());
  for (const glm::vec3& p : ring) positions.push_back(p);
  // New vertices take over the last uv and colour, which keeps the arrays in step with positions.
  if (!uvs.empty()) uvs.resize(positions.size(), uvs.back());
  if (!colors.empty()) colors.resize(positions.size(), colors.back());
  // A fan round the first corner: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4). It covers
  // the ring correctly if that is convex.
  for (std::uint32_t i = 1; i + 1 < ring.size(); ++i) {
    indices.push_back(base);
    indices.push_back(base + i);
    indices.push_back(base + i + 1);
  }
}

void Shape::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& outward) {
  AddFace({a, b, c}, outward);
}

void Shape::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                    const glm::vec3& outward) {
  glm::vec3 n = glm::cross(b - a, c - a);
  // If a, b and c lie on one line, the other half of the quad supplies the normal.
  if (glm::length(n) < 1e-9f) n = glm::cross(c - a, d - a);
  // The longest edge makes the flatness test relative: with a 2 m edge, d may lie up to 0.2 mm off
  // the plane of a, b and c.
  const float size = std::max({glm::length(b - a), glm::length(c - b), glm::length(d - c), glm::length(a - d), 1e-6f});
  const float len = glm::length(n);
  if (len < 1e-9f || std::fabs(glm::dot(d - a, n / len)) < 1e-4f * size) {
    AddFace({a, b, c, d}, outward);
    return;
  }
  // Bent: split along the diagonal that folds outward, so a convex body stays convex.
  glm::vec3 nOut = n / len;
  if (glm::dot(nOut, outward) < 0.0f) nOut = -nOut;
  // With d below the plane of a, b and c, the diagonal a-c is the ridge; with d above it, b-d is.
  if (glm::dot(d - a, nOut) <= 0.0f) {
    AddTriangle(a, b, c, outward);
    AddTriangle(a, c, d, outward);
  } else {
    AddTriangle(a, b, d, outward);
    AddTriangle(b, c, d, outward);
  }
}

void Shape::Append(const Shape& other) {
  const std::uint32_t base = static_cast<std::uint32_t>(positions.size());
  const bool hadUv = !uvs.empty(), hadColor = !colors.empty();
  // Has to run before positions grows, because the padding is meant for the vertices already here.
  if (!other.uvs.empty() && !hadUv) uvs.assign(positions.size(), glm::vec2(0.0f));
  if (!other.colors.empty() && !hadColor) colors.assign(positions.size(), Colors::White);
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  if (!uvs.empty()) {
    if (other.uvs.empty()) uvs.resize(positions.size(), glm::vec2(0.0f));
    else uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  }
  if (!colors.empty()) {
    if (other.colors.empty()) colors.resize(positions.size(), Colors::White);
    else colors.insert(colors.end(), other.colors.begin(), other.colors.end());
  }
  // The other shape's indices count from its own first vertex, so they move up by the number of
  // vertices that were here before.
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

void Shape::Translate(const glm::vec3& offset) {
  for (glm::vec3& p : positions) p += offset;
}

void Shape::FillUv(const glm::vec2& uv) { uvs.assign(positions.size(), uv); }
void Shape::FillColor(const Color& color) { colors.assign(positions.size(), color); }

// Goes round from the front edge, with zFront as the larger z. Half width 1.2, front cut 0.2 and
// zFront 5 start with (-1, 5), (1, 5), (1.2, 4.8). There are eight points even without cuts, so
// that Bridge can pair the rings of different levels.
std::vector<glm::vec2> FootprintCorners(const Footprint& f) {
  const float w = f.halfWidth, cf = f.cutFront, cr = f.cutRear;
  return {{-w + cf, f.zFront}, {w - cf, f.zFront}, {w, f.zFront - cf}, {w, f.zRear + cr},
          {w - cr, f.zRear},   {-w + cr, f.zRear}, {-w, f.zRear + cr}, {-w, f.zFront - cf}};
}

// Needs levels sorted by rising y; heights outside their range get the nearest end level
// unchanged.
Footprint FootprintAt(const std::vector<Footprint>& levels, float y) {
  if (levels.empty()) return Footprint{};
  if (y <= levels.front().y) return levels.front();
  for (size_t k = 0; k + 1 < levels.size(); ++k) {
    const Footprint& a = levels[k];
    const Footprint& b = levels[k + 1];
    if (y <= b.y) {
      // Between half widths 1.0 at y = 1 and 0.8 at y = 3, a height of 2.5 gives t = 0.75 and a
      // half width of 0.85.
      const float t = b.y > a.y ? (y - a.y) / (b.y - a.y) : 0.0f;
      auto mix = [t](float p, float q) { return p + (q - p) * t; };
      return Footprint{y, mix(a.halfWidth, b.halfWidth), mix(a.zFront, b.zFront), mix(a.zRear, b.zRear),
                       mix(a.cutFront, b.cutFront), mix(a.cutRear, b.cutRear)};
    }
  }
  return levels.back();
}

// Levels must run from bottom to top, since the first is capped facing down and the last facing
// up.
Shape LoftY(const std::vector<Footprint>& levels) {
  Shape shape;
  if (levels.size() < 2) return shape;
  std::vector<std::vector<glm::vec3>> rings;
  for (const Footprint& f : levels) rings.push_back(Lift(FootprintCorners(f), f.y));
  for (size_t k = 0; k + 1 < rings.size(); ++k) Bridge(shape, rings[k], rings[k + 1]);
  shape.AddFace(rings.front(), {0, -1, 0});
  shape.AddFace(rings.back(), {0, 1, 0});
  return shape;
}

// The plan may run either way round but should be convex, as both the side directions and the cap
// fans count on it.
Shape Prism(const std::vector<glm::vec2>& planXZ, float y0, float y1, bool capBottom, bool capTop) {
  Shape shape;
  if (planXZ.size() < 3) return shape;
  const std::vector<glm::vec3> lower = Lift(planXZ, y0), upper = Lift(planXZ, y1);
  Bridge(shape, lower, upper);
  if (capBottom) shape.AddFace(lower, {0, -1, 0});
  if (capTop) shape.AddFace(upper, {0, 1, 0});
  return shape;
}

// Keeps the part where dot(p, normal) <= limit; the result is empty if nothing lies there.
std::vector<glm::vec2> ClipPolygon(const std::vector<glm::vec2>& polygon, const glm::vec2& normal, float limit) {
  std::vector<glm::vec2> out;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2& p = polygon[i];
    const glm::vec2& q = polygon[(i + 1) % n];
    const float dp = glm::dot(p, normal) - limit, dq = glm::dot(q, normal) - limit;
    if (dp <= 0.0f) out.push_back(p);
    // Strict signs on both sides: a point exactly on the line was already kept above and must not
    // be added again as a crossing. With limit 1 along x, an edge from x = 0 to x = 4 has dp = -1
    // and dq = 3, so it is cut a quarter of the way, at x = 1.
    if ((dp < 0.0f && dq > 0.0f) || (dp > 0.0f && dq < 0.0f)) out.push_back(p + (q - p) * (dp / (dp - dq)));
  }
  return out;
}

Shape SideProfile(const std::vector<glm::vec2>& outlineZY, float y0, float halfWidth0, float y1, float halfWidth1) {
  Shape shape;
  if (outlineZY.size() < 3) return shape;
  // The half width changes linearly with height, so each slanted side stays flat and can be closed
  // as one face. Heights outside y0..y1 extrapolate; if y1 is not above y0, halfWidth0 holds
  // throughout.
  auto width = [&](float y) {
    const float t = y1 > y0 ? (y - y0) / (y1 - y0) : 0.0f;
    return halfWidth0 + (halfWidth1 - halfWidth0) * t;
  };
  std::vector<glm::vec3> left, right;
  for (const glm::vec2& p : outlineZY) {
    left.emplace_back(-width(p.y), p.y, p.x);
    right.emplace_back(width(p.y), p.y, p.x);
  }
  Bridge(shape, left, right);
  shape.AddFace(left, {-1, 0, 0});
  shape.AddFace(right, {1, 0, 0});
  return shape;
}

Shape Frustum(int sides, float r0, float r1, float y0, float y1, float turnDegrees) {
  Shape shape;
  sides = std::max(sides, 3);
  std::vector<glm::vec3> lower, upper;
  for (int i = 0; i < sides; ++i) {
    const float a = glm::radians(turnDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides));
    lower.emplace_back(r0 * std::sin(a), y0, r0 * std::cos(a));
    upper.emplace_back(r1 * std::sin(a), y1, r1 * std::cos(a));
  }
  // A point inside the body, so the way from it to a side's centroid looks outward.
  const glm::vec3 center(0.0f, (y0 + y1) * 0.5f, 0.0f);
  // A top radius of zero or less makes a cone: the sides meet in one apex and no top cap is
  // needed.
  if (r1 <= 0.0f) {
    const glm::vec3 apex(0.0f, y1, 0.0f);
    for (int i = 0; i < sides; ++i) {
      const glm::vec3& a = lower[i];
      const glm::vec3& b = lower[(i + 1) % sides];
      shape.AddTriangle(a, b, apex, (a + b + apex) / 3.0f - center);
    }
  } else {
    Bridge(shape, lower, upper);
    shape.AddFace(upper, {0, 1, 0});
  }
  shape.AddFace(lower, {0, -1, 0});
  return shape;
}

// The center must see each outline edge from the inside, as in a star or heart. Tips stand at half
// the rim plus the bulge: rim 0.15 and bulge 0.02 put them at z = -0.095 and 0.095.
Shape Gem(const std::vector<glm::vec2>& outlineXY, const glm::vec2& center, float rim, float bulge) {
  Shape shape;
  const size_t n = outlineXY.size();
  if (n < 3) return shape;
  const float half = rim * 0.5f;
  const glm::vec3 middle(center, 0.0f);
  const glm::vec3 tipFront(center, -half - bulge), tipBack(center, half + bulge);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 p = outlineXY[i], q = outlineXY[(i + 1) % n];
    const glm::vec3 pf(p, -half), qf(q, -half), pb(p, half), qb(q, half);
    const glm::vec2 mid = (p + q) * 0.5f;
    glm::vec2 edgeOut(q.y - p.y, p.x - q.x);
    if (glm::dot(edgeOut, mid - center) < 0.0f) edgeOut = -edgeOut;
    // Without a rim the front and back points coincide, and the two pyramids meet directly at the
    // outline.
    if (rim > 0.0f) shape.AddQuad(pf, qf, qb, pb, glm::vec3(edgeOut, 0.0f));
    shape.AddTriangle(tipFront, pf, qf, (tipFront + pf + qf) / 3.0f - middle);
    shape.AddTriangle(tipBack, pb, qb, (tipBack + pb + qb) / 3.0f - middle);
  }
  return shape;
}

Shape Icosahedron(const glm::vec3& center, const glm::vec3& radii) {
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::array<glm::vec3, 12> v = {glm::vec3{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                 {0, -1, -t},        {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  // Normalising first puts the corners at exactly `radii` from the center; the raw ones are about
  // 1.9 long.
  for (glm::vec3& p : v) p = center + glm::normalize(p) * radii;
  static constexpr int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                        {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                        {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                        {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  Shape shape;
  for (const auto& f : kFaces) {
    const glm::vec3& a = v[f[0]];
    const glm::vec3& b = v[f[1]];
    const glm::vec3& c = v[f[2]];
    shape.AddTriangle(a, b, c, (a + b + c) / 3.0f - center);
  }
  return shape;
}

Shape BoxShape(const glm::vec3& center, const glm::vec3& size) {
  const glm::vec3 h = size * 0.5f;
  // Built round the origin because Prism places its plan directly in x and z; the translation then
  // moves it to the center.
  Shape shape = Prism({{-h.x, -h.z}, {h.x, -h.z}, {h.x, h.z}, {-h.x, h.z}}, -h.y, h.y);
  shape.Translate(center);
  return shape;
}

Shape FlatPolygon(const std::vector<glm::vec2>& planXZ, float y) {
  Shape shape;
  shape.AddFace(Lift(planXZ, y), {0, 1, 0});
  return shape;
}

Shape Panel(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& outward,
            float lift) {
  glm::vec3 n = RingNormal({a, b, c, d});
  const float len = glm::length(n);
  Shape shape;
  if (len < 1e-9f) return shape;
  n /= len;
  // Settled before the lift, or a panel given in the opposite order would sink into the body
  // instead of rising off it.
  if (glm::dot(n, outward) < 0.0f) n = -n;
  const glm::vec3 off = n * lift;
  shape.AddFace({a + off, b + off, c + off, d + off}, n);
  return shape;
}

}  // namespace dm::modelgen
