/*
 * Collects a model's parts and writes them out as JSON text. The drawing calls fill a Part and
 * hand it to Add, which stamps it with the current submesh and appends it, so SetSubmesh has to
 * come before the parts it is meant for. ToJson then walks the list in order, and PartJson leaves
 * out optional fields that still hold their default.
 */
#include "Model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace dm::modelgen {
namespace {

// White is the default of Part::color, so such a colour is left out of the text. Values above 1
// count too, since FormatColor would clamp them to FF anyway.
bool IsWhite(const Color& c) { return c.r >= 1.0f && c.g >= 1.0f && c.b >= 1.0f && c.a >= 1.0f; }

void AppendVec(std::string& out, const glm::vec3& v, int decimals = 3) {
  out += '[';
  out += FormatNumber(v.x, decimals);
  out += ", ";
  out += FormatNumber(v.y, decimals);
  out += ", ";
  out += FormatNumber(v.z, decimals);
  out += ']';
}

void AppendVec(std::string& out, const glm::vec2& v) {
  out += '[';
  out += FormatNumber(v.x);
  out += ", ";
  out += FormatNumber(v.y);
  out += ']';
}

std::string PartJson(const Part& p) {
  std::string out = "{";
  // Starts a new field; before the first one `out` holds just the opening brace, so a longer text
  // means a comma is due.
  auto key = [&out](const char* name) {
    if (out.size() > 1) out += ", ";
    out += '"';
    out += name;
    out += "\": ";
  };
  if (!p.primitive.empty()) {
    key("primitive");
    out += '"' + p.primitive + '"';
    if (p.primitive == "cylinder" && p.axis != 'y') {
      key("axis");
      out += '"';
      out += p.axis;
      out += '"';
    }
    if (p.segments > 0) {
      key("segments");
      out += std::to_string(p.segments);
    }
    if (p.rings > 0) {
      key("rings");
      out += std::to_string(p.rings);
    }
    key("position");
    AppendVec(out, p.position);
    if (p.rotation != glm::vec3(0.0f)) {
      key("rotation");
      AppendVec(out, p.rotation);
    }
    if (p.scale != glm::vec3(1.0f)) {
      key("scale");
      AppendVec(out, p.scale);
    }
  } else {
    // Position, rotation and scale are not written for an explicit shape, so its vertices must
    // already stand where the model needs them.
    key("vertices");
    out += '[';
    for (size_t i = 0; i < p.shape.positions.size(); ++i) {
      if (i > 0) out += ", ";
      AppendVec(out, p.shape.positions[i]);
    }
    out += ']';
    key("indices");
    out += '[';
    for (size_t i = 0; i < p.shape.indices.size(); ++i) {
      if (i > 0) out += ", ";
      out += std::to_string(p.shape.indices[i]);
    }
    out += ']';
    if (!p.shape.uvs.empty()) {
      key("uvs");
      out += '[';
      for (size_t i = 0; i < p.shape.uvs.size(); ++i) {
        if (i > 0) out += ", ";
        AppendVec(out, p.shape.uvs[i]);
      }
      out += ']';
    }
    if (!p.shape.colors.empty()) {
      key("colors");
      out += '[';
      for (size_t i = 0; i < p.shape.colors.size(); ++i) {
        if (i > 0) out += ", ";
        out += '"' + FormatColor(p.shape.colors[i]) + '"';
      }
      out += ']';
    }
  }
  if (!IsWhite(p.color)) {
    key("color");
    out += '"' + FormatColor(p.color) + '"';
  }
  if (p.submesh != 0) {
    key("submesh");
    out += std::to_string(p.submesh);
  }
  out += '}';
  return out;
}

}  // namespace

std::string FormatNumber(float value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(static_cast<double>(value) * scale) / scale;
  if (rounded == 0.0) rounded = 0.0;  // no "-0"
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string text(buffer);
  // Zeros are stripped only behind a point: with 0 decimals "100" must not shrink to "1". With 3
  // decimals, 2 goes from "2.000" through "2." to "2".
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

std::string FormatColor(const Color& color) {
  // Clamps first, so overbright or negative channels can't spill past two hex digits; 0.5 becomes
  // 127.5, rounds to 128 and prints as 80.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  char buffer[16];
  // Tests the rounded byte, not the float: an alpha of 0.999 gives 254.7, rounds to 255 and counts
  // as opaque.
  if (byte(color.a) == 255) {
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
  } else {
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b),
                  byte(color.a));
  }
  return buffer;
}

// Overwrites any submesh the part came with. The reference points into parts_, so adding another
// part may move the storage and leave it dangling; use it at once.
Part& Model::Add(Part part) {
  part.submesh = submesh_;
  parts_.push_back(std::move(part));
  return parts_.back();
}

Part& Model::Box(const glm::vec3& center, const glm::vec3& size, const Color& color) {
  return Box(center, size, glm::vec3(0.0f), color);
}

Part& Model::Box(const glm::vec3& center, const glm::vec3& size, const glm::vec3& euler, const Color& color) {
  Part p;
  p.primitive = "box";
  p.position = center;
  p.rotation = euler;
  p.scale = size;
  p.color = color;
  return Add(std::move(p));
}

Part& Model::Cylinder(const glm::vec3& center, float radius, float length, char axis, int segments,
                      const Color& color) {
  return Cylinder(center, radius, length, axis, segments, glm::vec3(0.0f), color);
}

Part& Model::Cylinder(const glm::vec3& center, float radius, float length, char axis, int segments,
                      const glm::vec3& euler, const Color& color) {
  Part p;
  p.primitive = "cylinder";
  p.axis = axis;
  p.segments = segments;
  p.position = center;
  p.rotation = euler;
  // The scale holds full sizes, hence the diameter, with the length on the cylinder's own axis:
  // radius 0.1 and length 3 along 'x' give (3, 0.2, 0.2).
  const float d = radius * 2.0f;
  p.scale = axis == 'x' ? glm::vec3(length, d, d) : axis == 'z' ? glm::vec3(d, d, length) : glm::vec3(d, length, d);
  p.color = color;
  return Add(std::move(p));
}

Part& Model::Sphere(const glm::vec3& center, const glm::vec3& diameters, int rings, int segments,
                    const Color& color) {
  Part p;
  p.primitive = "sphere";
  p.rings = rings;
  p.segments = segments;
  p.position = center;
  p.scale = diameters;
  p.color = color;
  return Add(std::move(p));
}

Part& Model::Plane(const glm::vec3& center, float width, float depth, float yaw, const Color& color) {
  Part p;
  p.primitive = "plane";
  p.position = center;
  p.rotation = glm::vec3(0.0f, yaw, 0.0f);
  p.scale = glm::vec3(width, 1.0f, depth);
  p.color = color;
  return Add(std::move(p));
}

Part& Model::Beam(const glm::vec3& a, const glm::vec3& b, float width, float height, const Color& color) {
  const glm::vec3 d = b - a;
  // Keeps the division below defined when a and b coincide.
  const float length = std::max(glm::length(d), 1e-4f);
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  // The box's long side is z, and a positive turn about x dips its +z end, so a rising beam needs
  // a negative pitch: from (0, 0, 0) to (0, 1, 1) it is -45. The clamp stops rounding from pushing
  // the ratio past 1, where asin gives NaN.
  const float pitch = -glm::degrees(std::asin(std::clamp(d.y / length, -1.0f, 1.0f)));
  return Box((a + b) * 0.5f, glm::vec3(width, height, length), glm::vec3(pitch, yaw, 0.0f), color);
}

Part& Model::Solid(Shape shape, const Color& color) {
  Part p;
  p.shape = std::move(shape);
  p.color = color;
  return Add(std::move(p));
}

std::string Model::ToJson() const {
  std::string out = "{\"model\": \"" + name_ + "\", \"parts\": [\n";
  for (size_t i = 0; i < parts_.size(); ++i) {
    out += PartJson(parts_[i]);
    out += i + 1 < parts_.size() ? ",\n" : "\n";
  }
  out += "]}\n";
  return out;
}

}  // namespace dm::modelgen
