/*
 * Builds the catalog afresh, writes it to a temporary folder and loads it back through the
 * engine's resource store, so the tests run on the new output; the committed files are only
 * compared with it. Each asset gets its own list of problems, and one with an empty list passes.
 * Meshes are tested whole for budget, bounds, probes and lamps, then split into parts whose faces
 * are tested with the edge count and ray helpers. Stale files and the vehicle tables are judged
 * last and join the same totals.
 */
#include "Check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <stb_image.h>

#include "Catalog.h"
#include "Files.h"
#include "Materials.h"
#include "Vehicles.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/Resources.h"

namespace dm::modelgen {
namespace {

// Gives the name the resource store is asked for: "Models/Buses/Bus_01.mesh" becomes
// "Models/Buses/Bus_01".
std::string WithoutExtension(const std::string& path) { return path.substr(0, path.rfind('.')); }

std::string Vec(const glm::vec3& v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
  return buffer;
}

class Problems {
 public:
  void Add(std::string text) { list_.push_back(std::move(text)); }
  bool empty() const { return list_.empty(); }
  const std::vector<std::string>& list() const { return list_; }

 private:
  std::vector<std::string> list_;
};

// Closed: every edge (by position, to the millimetre the files keep) borders exactly two
// triangles, so rays can tell inside from outside.
bool IsClosed(const Mesh& part) {
  const auto& p = part.positions();
  const auto& idx = part.indices();
  // Corners are matched by place, not by index, because faces with different normals keep separate
  // vertices at one spot. 1.2341 and 1.2344 both round to 1234 and so count as one corner.
  auto key = [&](std::uint32_t i) {
    return std::array<long, 3>{std::lround(p[i].x * 1000.0f), std::lround(p[i].y * 1000.0f), std::lround(p[i].z * 1000.0f)};
  };
  std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      auto a = key(idx[t + k]), b = key(idx[t + (k + 1) % 3]);
      // An edge whose ends round to the same place has no length left to border anything.
      if (a == b) continue;
      // Neighbouring triangles run along their shared edge in opposite directions; ordering the
      // ends makes both count under one key.
      if (b < a) std::swap(a, b);
      ++edges[{a, b}];
    }
  }
  for (const auto& [edge, count] : edges) {
    if (count != 2) return false;
  }
  // Without a single edge there is no surface to be inside of, so the part counts as open.
  return !edges.empty();
}

// How many triangles of the part a ray from `origin` along `dir` crosses within `reach`
// (Moller-Trumbore).
int Crossings(const Mesh& part, const glm::vec3& origin, const glm::vec3& dir, size_t skip, float reach = 1e30f) {
  const auto& p = part.positions();
  const auto& idx = part.indices();
  int hits = 0;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    // skip is the position in the index list of a triangle's first corner, not a triangle number.
    // It leaves out the face a ray starts from.
    if (t == skip) continue;
    const glm::vec3 a = p[idx[t]], e1 = p[idx[t + 1]] - a, e2 = p[idx[t + 2]] - a;
    const glm::vec3 h = glm::cross(dir, e2);
    const float det = glm::dot(e1, h);
    // A determinant near zero means the ray runs parallel to the triangle or the triangle has no
    // area; dividing by it would give meaningless weights.
    if (std::fabs(det) < 1e-12f) continue;
    const glm::vec3 s = origin - a;
    // u and v are the weights of the second and third corners. The hit lies in the triangle when
    // neither is negative and their sum is at most 1.
    const float u = glm::dot(s, h) / det;
    if (u < 0.0f || u > 1.0f) continue;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(dir, q) / det;
    if (v < 0.0f || u + v > 1.0f) continue;
    const float distance = glm::dot(e2, q) / det;
    // Hits behind the origin or right on it do not count. The distance is in lengths of dir, so
    // reach is a true length only when dir is a unit vector.
    if (distance > 1e-6f && distance <= reach) ++hits;
  }
  return hits;
}

// Faces of one part: wound to agree with their normals, facing out of the part, none
// degenerate. A closed part is tested by rays (a face looks out when a ray from it leaves the
// part, crossing its surface an even number of times); an open one by facing away from its
// middle or up (paint and ground); flat paint lying on the ground must face up.
void CheckPartFaces(const Mesh& part, size_t index, Problems& problems) {
  const auto& p = part.positions();
  const auto& n = part.normals();
  const auto& idx = part.indices();
  // Must come first: the average below divides by the vertex count, and the flatness test reads
  // the first index.
  if (p.empty() || idx.empty()) {
    problems.Add("part " + std::to_string(index) + " has no triangles");
    return;
  }
  glm::vec3 center(0.0f);
  for (const glm::vec3& v : p) center += v;
  center /= static_cast<float>(p.size());
  // The diagonal of the bounds scales the tolerances below, so small and large parts are judged
  // alike; the floor keeps them above zero for a tiny part.
  const float size = std::max(glm::length(part.bounds().size()), 1e-3f);
  glm::vec3 plane(0.0f);
  // The first triangle with a measurable area gives the plane, so leading degenerate ones do not
  // decide it.
  for (size_t t = 0; t + 2 < idx.size() && glm::length(plane) < 1e-9f; t += 3) {
    plane = glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
  }
  bool flat = glm::length(plane) > 1e-9f;
  if (flat) {
    plane = glm::normalize(plane);
    for (const glm::vec3& v : p) {
      // Flat allows a thousandth of the diagonal: 2 mm off the plane for a part measuring 2 m.
      if (std::fabs(glm::dot(v - p[idx[0]], plane)) > 1e-3f * size) {
        flat = false;
        break;
      }
    }
  }
  const bool closed = !flat && IsClosed(part);
  // A direction off every axis, so test rays do not run along edges.
  const glm::vec3 skew(0.0123f, 0.0457f, -0.0311f);
  int degenerate = 0, disagree = 0, inward = 0, down = 0;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const glm::vec3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
    const glm::vec3 cross = glm::cross(b - a, c - a);
    const float len = glm::length(cross);
    // The cross product's length is twice the area, hence the limit grows with the square of the
    // size. Skipping here also keeps the division below away from zero.
    if (len < 1e-9f * size * size) {
      ++degenerate;
      continue;
    }
    const glm::vec3 face = cross / len;
    for (int k = 0; k < 3; ++k) {
      // Counted per corner, so one triangle wound the wrong way can add three.
      if (glm::dot(n[idx[t + k]], face) <= 0.0f) ++disagree;
    }
    const glm::vec3 mid = (a + b + c) / 3.0f;
    if (flat) {
      // The plane's own sign depends on its first triangle, so only its tilt is used: within about
      // 45 degrees of level it counts as ground. Steeper flat parts get no facing test, as either
      // side may be meant.
      if (std::fabs(plane.y) > 0.7f && face.y <= 0.0f) ++down;
    } else if (closed) {
      const glm::vec3 dir = glm::normalize(face + skew);
      // The start is lifted off the face along its normal. On a closed box, a face looking out
      // crosses nothing (0, even), while one turned inward starts inside and meets the far wall
      // once (1, odd).
      if (Crossings(part, mid + face * (1e-4f * size), dir, t) % 2 != 0) ++inward;
    } else if (glm::dot(face, mid - center) < -1e-3f * size && face.y <= 0.5f) {
      ++inward;
    }
  }
  const std::string name = "part " + std::to_string(index);
  if (degenerate > 0) problems.Add(name + ": " + std::to_string(degenerate) + " degenerate triangles");
  if (disagree > 0) problems.Add(name + ": " + std::to_string(disagree) + " vertex normals against the winding");
  if (inward > 0) problems.Add(name + ": " + std::to_string(inward) + " faces turned into the part");
  if (down > 0) problems.Add(name + ": " + std::to_string(down) + " ground faces facing down");
}

// Triangle figures for one folder, gathered as its meshes are checked and printed in the closing
// summary.
struct FolderStats {
  int models = 0;
  int fewest = 0;
  int most = 0;
  long total = 0;
};

void CheckMesh(const Asset& asset, const std::string& text, Problems& problems, FolderStats& stats) {
  const std::string resource = WithoutExtension(asset.path);
  // Declared before the load so that it catches what the loader logs; even a mesh that loads fails
  // if a line was logged.
  LogCapture log;
  const std::shared_ptr<Mesh> mesh = Resources::Load<Mesh>(resource);
  if (!mesh) {
    problems.Add("the resource store cannot load it");
    return;
  }
  for (const std::string& line : log.Lines()) problems.Add("loader: " + line);
  std::string why;
  if (!mesh->IsValid(&why)) problems.Add("invalid mesh: " + why);
  const MeshExpect& e = asset.expect;
  const int triangles = mesh->triangleCount();
  // The first model sets the minimum, since the initial 0 would otherwise win every comparison.
  stats.fewest = stats.models == 0 ? triangles : std::min(stats.fewest, triangles);
  stats.most = std::max(stats.most, triangles);
  stats.total += triangles;
  ++stats.models;
  if (triangles <= 0) problems.Add("no triangles");
  if (triangles > e.maxTriangles) {
    problems.Add(std::to_string(triangles) + " triangles, over the budget of " + std::to_string(e.maxTriangles));
  }
  if (e.checkBounds) {
    const glm::vec3 lo = mesh->bounds().min(), hi = mesh->bounds().max();
    // Either the documented size (within the tolerance) or, for scenery, inside the box.
    const glm::vec3 dlo = e.within ? glm::max(e.boundsMin - lo, glm::vec3(0.0f)) : glm::abs(lo - e.boundsMin);
    // With a documented maximum of 1.25, a model reaching 1.20 is off by 0.05 and fails at a
    // tolerance of 0.03. As a box to stay within, the same numbers give 0, because only overshoot
    // counts.
    const glm::vec3 dhi = e.within ? glm::max(hi - e.boundsMax, glm::vec3(0.0f)) : glm::abs(hi - e.boundsMax);
    if (std::max({dlo.x, dlo.y, dlo.z, dhi.x, dhi.y, dhi.z}) > e.tolerance) {
      problems.Add("bounds " + Vec(lo) + " .. " + Vec(hi) + (e.within ? " reach out of " : " differ from the documented ") +
                   Vec(e.boundsMin) + " .. " + Vec(e.boundsMax));
    }
  }
  // Probes inside the body: the body's surface lies close outside them along x and z.
  for (const glm::vec3& probe : e.inside) {
    // Each ray heads for the side the probe already lies on: x -0.9 looks along -x, and a probe at
    // 0 looks along the positive axis.
    const glm::vec3 sideways(probe.x < 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f), endways(0.0f, 0.0f, probe.z < 0.0f ? -1.0f : 1.0f);
    constexpr size_t kNone = ~size_t{0};
    // Both rays must meet the surface. The crossing test ignores winding, so a wall seen from
    // behind counts.
    if (Crossings(*mesh, probe, sideways, kNone, 0.6f) == 0 || Crossings(*mesh, probe, endways, kNone, 0.6f) == 0) {
      problems.Add("the body probe " + Vec(probe) + " is outside the body");
    }
  }
  // Brake lamps: submesh 1 and only lamps there, every lamp vertex on the lamp texel (u x 0.25
  // in the lamp column), every other vertex on the white columns.
  const auto& uvs = mesh->uvs();
  if (e.brakeLamps) {
    if (mesh->subMeshCount() != 2) {
      problems.Add("expected the body and the brake lamps as 2 submeshes, found " + std::to_string(mesh->subMeshCount()));
    } else {
      for (int s = 0; s < 2; ++s) {
        const SubMesh sm = mesh->GetSubMesh(s);
        int wrong = 0;
        for (std::uint32_t i = sm.indexStart; i < sm.indexStart + sm.indexCount; ++i) {
          const float u = uvs[mesh->indices()[i]].x * 0.25f;
          // Scaled lamp corners need at least 0.75 and body corners at most 0.25. A u of 2 gives
          // 0.5, which is wrong in either submesh.
          if (s == 1 ? u < 0.75f : u > 0.25f) ++wrong;
        }
        if (wrong > 0) problems.Add(std::to_string(wrong) + (s == 1 ? " brake lamp corners off the lamp texel" : " body corners on the lamp texel"));
        if (sm.indexCount == 0) problems.Add(s == 1 ? "no brake lamps" : "no body");
      }
    }
  } else if (mesh->subMeshCount() > 2) {
    problems.Add(std::to_string(mesh->subMeshCount()) + " submeshes");
  }
  // Every part on its own through the same loader, for the facing of its faces.
  Json root;
  // The order matters: the member is looked up only once the root is known to be an object that
  // contains it.
  if (!ParseJson(text, root) || !root.is_object() || !root.contains("parts") || !root["parts"].is_array()) {
    problems.Add("not a model file");
    return;
  }
  const Json& parts = root["parts"];
  for (size_t i = 0; i < parts.size(); ++i) {
    // Each part is wrapped as a model of its own, because touching or overlapping neighbours would
    // add to the edge counts and ray crossings and upset the closed and facing tests.
    Json single = Json::object();
    single["parts"] = Json::array({parts[i]});
    const std::shared_ptr<Mesh> part = Mesh::FromModelText(DumpJson(single), asset.path);
    if (!part) {
      problems.Add("part " + std::to_string(i) + " does not load");
      continue;
    }
    CheckPartFaces(*part, i, problems);
  }
}

void CheckMaterial(const Asset& asset, const MaterialInfo& info, Problems& problems) {
  LogCapture log;
  const std::shared_ptr<Material> material = Resources::Load<Material>(WithoutExtension(asset.path));
  if (!material) {
    problems.Add("the resource store cannot load it");
    return;
  }
  for (const std::string& line : log.Lines()) problems.Add("loader: " + line);
  if (ShaderKindName(material->shader()) != info.shader) {
    problems.Add(std::string("shader ") + ShaderKindName(material->shader()) + ", expected " + info.shader);
  }
  if (!info.texture.empty()) {
    const auto& texture = material->mainTexture();
    // A texture one pixel wide is treated like a missing one, so a material that names a texture
    // needs a wider picture to pass.
    if (!texture || texture->width() <= 1) problems.Add("its texture " + info.texture + " did not load");
  }
}

void CheckTexture(const Asset& asset, Problems& problems) {
  LogCapture log;
  const std::shared_ptr<Texture> texture = Resources::Load<Texture>(WithoutExtension(asset.path));
  if (!texture || texture->width() <= 0) problems.Add("the resource store cannot load it");
  for (const std::string& line : log.Lines()) problems.Add("loader: " + line);
}

// Decoded RGBA pixels of PNG bytes; empty when they are not a picture.
std::vector<unsigned char> PngPixels(const std::string& bytes, int& width, int& height) {
  int channels = 0;
  // The final 4 asks for RGBA whatever the file stores, so the buffer holds width x height x 4
  // bytes: 64 x 64 gives 16384. The channel count returned is the file's own and is not used.
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (data == nullptr) return {};
  std::vector<unsigned char> pixels(data, data + static_cast<size_t>(width) * height * 4);
  // The decoder owns its buffer until freed here, after the copy.
  stbi_image_free(data);
  return pixels;
}

// The committed file against the fresh one; pictures by their pixels, since another build of
// the PNG encoder may pack the same pixels differently.
void CompareWithCommitted(const Asset& asset, const std::string& committed, Problems& problems) {
  if (committed == asset.bytes) return;
  if (asset.kind == AssetKind::Texture) {
    int wa = 0, ha = 0, wb = 0, hb = 0;
    const std::vector<unsigned char> a = PngPixels(committed, wa, ha), b = PngPixels(asset.bytes, wb, hb);
    // The empty test matters: two undecodable files would both give no pixels and equal sizes, and
    // so pass as the same picture.
    if (!a.empty() && wa == wb && ha == hb && a == b) return;
  }
  problems.Add("differs from what the generator writes now (run dm_modelgen --out assets)");
}

}  // namespace

int CheckAssets(const std::string& assetsRoot, const std::string& readme) {
  const std::vector<Asset> assets = BuildCatalog();
  TempFolder temp;
  if (!temp.Create()) return 1;
  std::string error;
  // The whole catalog is written before anything is loaded, because a material needs its texture
  // file to be there already.
  for (const Asset& a : assets) {
    if (!WriteFile(temp.path() + "/" + a.path, a.bytes, error)) {
      std::fprintf(stderr, "dm_modelgen: %s\n", error.c_str());
      return 1;
    }
  }
  // The temporary folder becomes the sole root, so a load cannot pick up a committed file in place
  // of the fresh one.
  Resources::ClearRoots();
  Resources::AddRoot(temp.path());
  std::map<std::string, MaterialInfo> materials;
  for (const MaterialInfo& m : MaterialList()) materials[m.path] = m;

  int passed = 0, failed = 0;
  std::set<std::string> generated;
  std::map<std::string, FolderStats> folders;
  for (const Asset& a : assets) {
    generated.insert(a.path);
    Problems problems;
    std::string committed;
    if (!ReadFile(assetsRoot + "/" + a.path, committed)) {
      problems.Add("missing from " + assetsRoot + " (run dm_modelgen --out assets)");
    } else {
      CompareWithCommitted(a, committed, problems);
    }
    switch (a.kind) {
      // The path up to its last slash groups the figures, so "Models/Buses/Bus_01.mesh" counts
      // under "Models/Buses".
      case AssetKind::Mesh: CheckMesh(a, a.bytes, problems, folders[a.path.substr(0, a.path.rfind('/'))]); break;
      case AssetKind::Material: CheckMaterial(a, materials[a.path], problems); break;
      case AssetKind::Texture: CheckTexture(a, problems); break;
    }
    if (problems.empty()) {
      ++passed;
    } else {
      // An asset counts once however many problems it has: three problems print three lines but
      // add one failure.
      ++failed;
      for (const std::string& p : problems.list()) std::printf("FAIL %s: %s\n", a.path.c_str(), p.c_str());
    }
  }
  // Files in the generator's own folders that it no longer writes.
  for (const std::string& folder : OwnedFolders()) {
    for (const std::string& file : ListFiles(assetsRoot, folder)) {
      // Names are compared as paths relative to the assets root, the form the catalog uses.
      if (generated.count(file)) continue;
      ++failed;
      std::printf("FAIL %s: not written by the generator (a stale file?)\n", file.c_str());
    }
  }
  // The document the prefabs are made from must give today's wheel places.
  if (!readme.empty()) {
    std::string text;
    const std::string tables = VehicleTables();
    bool current = ReadFile(readme, text);
    for (size_t start = 0; current && start < tables.size();) {
      const size_t end = tables.find('\n', start);
      const std::string line = tables.substr(start, end - start);
      // Each line may stand anywhere in the readme, so text around the tables is free to change.
      // The added newline stops a line from matching the mere beginning of a longer one.
      if (!line.empty() && text.find(line + "\n") == std::string::npos) current = false;
      start = end + 1;
    }
    if (current) {
      ++passed;
    } else {
      ++failed;
      std::printf("FAIL %s: its vehicle tables differ from dm_modelgen --layout\n", readme.c_str());
    }
  }
  // The store is shared by the process and is left without roots; code that loads afterwards must
  // add its own.
  Resources::UnloadAll();
  Resources::ClearRoots();
  for (const auto& [folder, st] : folders) {
    std::printf("  %-16s %2d models, %4d to %4d triangles (%ld in all)\n", folder.c_str(), st.models, st.fewest, st.most,
                st.total);
  }
  std::printf("dm_modelgen --check: %d passed, %d failed\n", passed, failed);
  return failed;
}

}  // namespace dm::modelgen
