// The ".mesh" model format (described at the top of Mesh.h).
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/math/Euler.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/ResourcePath.h"

namespace dm {
namespace {

// Bounds on what one model may hold, so a broken file cannot eat the memory.
constexpr size_t kMaxParts = 4096;
// Counted per part, not per model. Index lists are capped at six times this number: 6291456
// entries, or 2097152 triangles.
constexpr size_t kMaxExplicitVertices = 1u << 20;
// 32 MiB, enforced only when LoadFromFile reads from disk; FromModelText does not compare its text
// with it.
constexpr std::uintmax_t kMaxModelBytes = 32u << 20;

// Finiteness is tested after the conversion to float, because a valid JSON number such as 1e39 is
// too large for a float. `out` may already be overwritten when this returns false.
bool ReadNumber(const Json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return std::isfinite(out);
}

// The array must have exactly N numbers. They are collected in a local first, so on failure `out`
// keeps the value it had, for example the default that ReadPart put there.
template <int N>
bool ReadVector(const Json& j, glm::vec<N, float>& out) {
  if (!j.is_array() || j.size() != N) return false;
  glm::vec<N, float> v(0.0f);
  for (int i = 0; i < N; ++i) {
    if (!ReadNumber(j[i], v[i])) return false;
  }
  out = v;
  return true;
}

// Three notations are accepted: a string for ParseHtmlColor, three numbers, or four. With three,
// alpha becomes 1, so [1, 0.5, 0] reads as (1, 0.5, 0, 1).
bool ReadColor(const Json& j, Color& out) {
  if (j.is_string()) return ParseHtmlColor(j.get_ref<const std::string&>().c_str(), out);
  if (j.is_array() && j.size() == 3) {
    glm::vec3 rgb(1.0f);
    if (!ReadVector<3>(j, rgb)) return false;
    out = Color(rgb, 1.0f);
    return true;
  }
  return ReadVector<4>(j, out);
}

// The length is compared with `limit` before the allocation, so an oversized list costs no memory
// here. After a failure `out` holds a partly filled list that the caller must discard.
template <int N>
bool ReadVectorList(const Json& j, std::vector<glm::vec<N, float>>& out, size_t limit) {
  if (!j.is_array() || j.size() > limit) return false;
  out.assign(j.size(), glm::vec<N, float>(0.0f));
  for (size_t i = 0; i < j.size(); ++i) {
    if (!ReadVector<N>(j[i], out[i])) return false;
  }
  return true;
}

// Errors have two levels: Fail gives up the whole model, Skip drops one part and lets the rest
// load. The reader keeps only a reference to `where`, so that string must outlive it.
class ModelReader {
 public:
  explicit ModelReader(const std::string& where) : where_(where) {}

  // Parts are first gathered per "submesh" number, then joined in ascending order, so each group
  // becomes one unbroken index run. Three boxes (36 indices each) numbered 0, 2, 2 give the runs
  // {0, 36} and {36, 72}: the gap closes, and number 2 ends up as submesh 1. If every part is
  // skipped, the result is an empty mesh, not null.
  std::shared_ptr<Mesh> Read(const Json& root) {
    if (!root.is_object()) return Fail("the top level is not an object");
    const auto parts = root.find("parts");
    if (parts == root.end() || !parts->is_array()) return Fail("it has no \"parts\" list");
    if (parts->size() > kMaxParts) return Fail("it has more than " + std::to_string(kMaxParts) + " parts");
    std::map<int, Mesh> bySubMesh;
    for (size_t i = 0; i < parts->size(); ++i) ReadPart((*parts)[i], i, bySubMesh);

    auto mesh = std::make_shared<Mesh>();
    std::vector<SubMesh> ranges;
    for (const auto& [index, part] : bySubMesh) {
      const std::uint32_t start = static_cast<std::uint32_t>(mesh->indices().size());
      mesh->Append(part);
      ranges.push_back({start, static_cast<std::uint32_t>(mesh->indices().size()) - start});
    }
    // A single group needs no list, since Mesh treats an empty one as a single submesh covering
    // all indices.
    if (ranges.size() > 1) mesh->SetSubMeshes(std::move(ranges));
    return mesh;
  }

 private:
  std::shared_ptr<Mesh> Fail(const std::string& why) {
    Log::Error("Model " + where_ + ": " + why);
    return nullptr;
  }
  void Skip(size_t index, const std::string& why) {
    Log::Error("Model " + where_ + ": part " + std::to_string(index) + " skipped: " + why);
  }

  // Placement fields are checked before any geometry is built, and one malformed field drops the
  // whole part rather than falling back to its default.
  void ReadPart(const Json& part, size_t index, std::map<int, Mesh>& bySubMesh) {
    if (!part.is_object()) return Skip(index, "not an object");
    glm::vec3 position(0.0f), rotation(0.0f), scale(1.0f);
    Color color = Colors::White;
    int subMesh = 0;
    // Other keys pass through this loop without an error; BuildShape looks up the ones that
    // describe geometry itself.
    for (const auto& [key, value] : part.items()) {
      bool ok = true;
      if (key == "position") ok = ReadVector<3>(value, position);
      else if (key == "rotation") ok = ReadVector<3>(value, rotation);
      else if (key == "scale") ok = ReadVector<3>(value, scale);
      else if (key == "color") ok = ReadColor(value, color);
      else if (key == "submesh") {
        // The range 0..63 is tested on the 64-bit value, before the cast to int could cut off high
        // bits.
        ok = value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() < 64;
        if (ok) subMesh = static_cast<int>(value.get<std::int64_t>());
      }
      if (!ok) return Skip(index, "\"" + key + "\" is malformed");
    }
    Mesh shape;
    std::string problem;
    if (!BuildShape(part, shape, problem)) return Skip(index, problem);
    // The product is translate * rotate * scale, so a vertex is scaled first, then turned, then
    // moved. Without rotation, scale [2, 1, 4] and position [0, 1, 0] take the box corner (0.5,
    // 0.5, 0.5) to (1, 0.5, 2) and then to (1, 1.5, 2).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = m * glm::mat4_cast(QuatFromEuler(rotation));
    m = glm::scale(m, scale);
    // The group is created on first use and only after the shape was built, so a skipped part
    // never leaves an empty group behind.
    bySubMesh[subMesh].Append(shape, m, color);
  }

  // A missing field gives `fallback`, and only a value that is not an integer fails. Others are
  // clamped, here to 0..1024 and again in the builders: 5000 segments become 1024, then 256 in
  // Cylinder; 0 becomes 3.
  static bool IntField(const Json& part, const char* name, int fallback, int& out) {
    out = fallback;
    const auto it = part.find(name);
    if (it == part.end()) return true;
    if (!it->is_number_integer()) return false;
    out = static_cast<int>(std::clamp<std::int64_t>(it->get<std::int64_t>(), 0, 1024));
    return true;
  }

  // "primitive" takes precedence: when it is present, "vertices" and "indices" are not looked at.
  // Each return of false sets `problem`, which ReadPart logs.
  static bool BuildShape(const Json& part, Mesh& shape, std::string& problem) {
    const auto primitive = part.find("primitive");
    if (primitive != part.end()) {
      if (!primitive->is_string()) {
        problem = "\"primitive\" is not a name";
        return false;
      }
      const std::string name = ToLowerAscii(primitive->get_ref<const std::string&>());
      int segments = 24, rings = 12;
      // Checked for every primitive, so even a box is skipped when its "segments" is not an
      // integer.
      if (!IntField(part, "segments", 24, segments) || !IntField(part, "rings", 12, rings)) {
        problem = "\"segments\" and \"rings\" must be whole numbers";
        return false;
      }
      if (name == "box" || name == "cube") {
        shape = Mesh::Box();
      } else if (name == "cylinder") {
        Mesh::Axis axis = Mesh::Axis::Y;
        const auto a = part.find("axis");
        if (a != part.end()) {
          const std::string axisName = a->is_string() ? ToLowerAscii(a->get_ref<const std::string&>()) : "";
          if (axisName == "x") axis = Mesh::Axis::X;
          else if (axisName == "z") axis = Mesh::Axis::Z;
          else if (axisName != "y") {
            problem = "\"axis\" must be \"x\", \"y\" or \"z\"";
            return false;
          }
        }
        shape = Mesh::Cylinder(0.5f, 1.0f, segments, axis);
      } else if (name == "plane") {
        shape = Mesh::Plane();
      } else if (name == "sphere") {
        shape = Mesh::Sphere(0.5f, rings, segments);
      } else if (name == "quad") {
        shape = Mesh::Quad();
      } else {
        problem = "unknown primitive \"" + Printable(name) + "\"";
        return false;
      }
      return true;
    }
    return BuildExplicit(part, shape, problem);
  }

  // All lists are read and checked in locals, and `shape` is filled only once nothing can be
  // rejected any more.
  static bool BuildExplicit(const Json& part, Mesh& shape, std::string& problem) {
    const auto vertices = part.find("vertices");
    const auto indices = part.find("indices");
    if (vertices == part.end() || indices == part.end()) {
      problem = "it has neither \"primitive\" nor \"vertices\" and \"indices\"";
      return false;
    }
    std::vector<glm::vec3> positions;
    if (!ReadVectorList<3>(*vertices, positions, kMaxExplicitVertices)) {
      problem = "\"vertices\" must be a list of [x, y, z] (at most " + std::to_string(kMaxExplicitVertices) + ")";
      return false;
    }
    // Size and divisibility are checked before the reserve below. An empty list passes and gives a
    // part without triangles.
    if (!indices->is_array() || indices->size() % 3 != 0 || indices->size() > 6 * kMaxExplicitVertices) {
      problem = "\"indices\" must be a list of whole triangles";
      return false;
    }
    std::vector<std::uint32_t> tris;
    tris.reserve(indices->size());
    for (const Json& i : *indices) {
      // Compared as signed 64-bit, so a negative index is caught before the cast to uint32 would
      // make it huge. With 3 vertices, 0 to 2 are valid.
      if (!i.is_number_integer() || i.get<std::int64_t>() < 0 ||
          i.get<std::int64_t>() >= static_cast<std::int64_t>(positions.size())) {
        problem = "an index is not a vertex number";
        return false;
      }
      tris.push_back(static_cast<std::uint32_t>(i.get<std::int64_t>()));
    }
    const size_t n = positions.size();
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    const auto jn = part.find("normals");
    const auto ju = part.find("uvs");
    const auto jc = part.find("colors");
    // Passing `n` as the limit rejects a longer list before it is allocated; the size comparison
    // then catches a shorter one.
    if (jn != part.end() && (!ReadVectorList<3>(*jn, normals, n) || normals.size() != n)) {
      problem = "\"normals\" must have one [x, y, z] per vertex";
      return false;
    }
    if (ju != part.end() && (!ReadVectorList<2>(*ju, uvs, n) || uvs.size() != n)) {
      problem = "\"uvs\" must have one [u, v] per vertex";
      return false;
    }
    // Read entry by entry with ReadColor, so each vertex may use any of its notations.
    if (jc != part.end()) {
      if (!jc->is_array() || jc->size() != n) {
        problem = "\"colors\" must have one colour per vertex";
        return false;
      }
      colors.resize(n, Colors::White);
      for (size_t i = 0; i < n; ++i) {
        if (!ReadColor((*jc)[i], colors[i])) {
          problem = "\"colors\" must have one colour per vertex";
          return false;
        }
      }
    }
    // Mesh needs one uv per vertex, so absent ones become zeros. Colours may stay empty.
    if (uvs.empty()) uvs.assign(n, glm::vec2(0.0f));
    shape.SetPositions(std::move(positions));
    shape.SetIndices(std::move(tris));
    shape.SetUvs(std::move(uvs));
    shape.SetColors(std::move(colors));
    // Must follow SetPositions and SetIndices, because the normals are computed from the triangles
    // stored in `shape`.
    if (normals.empty()) {
      shape.RecalculateNormals();
    } else {
      shape.SetNormals(std::move(normals));
    }
    return true;
  }

  const std::string& where_;
};

}  // namespace

// Unparsable text, a failed Read and an exception all end as a logged error and null.
std::shared_ptr<Mesh> Mesh::FromModelText(std::string_view text, const std::string& where) {
  Json root;
  std::string error;
  if (!ParseJson(text, root, &error)) {
    Log::Error("Model " + where + ": " + error);
    return nullptr;
  }
  try {
    return ModelReader(where).Read(root);
  } catch (const std::exception& e) {  // a JSON access we did not guard; never let it out
    Log::Error("Model " + where + ": " + e.what());
    return nullptr;
  }
}

std::shared_ptr<Mesh> Mesh::LoadFromFile(const std::string& file, const std::string& resourcePath) {
  std::string text, problem;
  if (!ReadResourceFile(file, kMaxModelBytes, text, problem)) {
    Log::Error("Model " + resourcePath + ": " + problem);
    return nullptr;
  }
  return FromModelText(text, resourcePath);
}

}  // namespace dm
