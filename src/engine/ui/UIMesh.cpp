/*
 * Appends shapes to one vertex list and one index list. Each shape offsets its indexes by the
 * number of vertices already present, so many shapes share a single mesh.
 */
#include "engine/ui/UIMesh.h"

namespace dm {

void UIMesh::AddQuad(const Rect& area, const Rect& uv, const Color& color) {
  if (area.width == 0.0f || area.height == 0.0f) return;
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({glm::vec3(area.x, area.y, 0.0f), glm::vec2(uv.x, uv.y), color});
  vertices.push_back({glm::vec3(area.x, area.y + area.height, 0.0f), glm::vec2(uv.x, uv.y + uv.height), color});
  vertices.push_back({glm::vec3(area.x + area.width, area.y + area.height, 0.0f),
                      glm::vec2(uv.x + uv.width, uv.y + uv.height), color});
  vertices.push_back({glm::vec3(area.x + area.width, area.y, 0.0f), glm::vec2(uv.x + uv.width, uv.y), color});
  // The corners run bottom-left, top-left, top-right, bottom-right, and both triangles share the
  // first and third. With base 4 the indexes are 4, 5, 6 and 4, 6, 7.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UIMesh::AddFan(const std::vector<UIVertex>& points) {
  if (points.size() < 3) return;
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), points.begin(), points.end());
  // Five points give three triangles: 0-1-2, 0-2-3 and 0-3-4, each shifted by base.
  for (std::uint32_t i = 1; i + 1 < points.size(); ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
}

}  // namespace dm
