#pragma once
// A model as the ".mesh" format holds it (see engine/resources/Mesh.h): a list of parts, each a
// primitive with a transform or explicit triangles, each with a colour and a submesh, written
// as JSON text with one part a line. Numbers are rounded to a millimetre (angles to a
// thousandth of a degree) so the files are small, stable and easy to read in a diff.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Shapes.h"
#include "engine/math/Color.h"

namespace dm::modelgen {

struct Part {
  std::string primitive;  // "box", "cylinder", "sphere", "plane", "quad"; empty: explicit `shape`
  char axis = 'y';        // cylinder axis
  int segments = 0;       // cylinder and sphere; 0: the loader's default
  int rings = 0;          // sphere
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees, the world's order (z, x, y)
  glm::vec3 scale{1.0f};
  Color color = Colors::White;
  int submesh = 0;
  Shape shape;
};

class Model {
 public:
  explicit Model(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const std::vector<Part>& parts() const { return parts_; }
  std::vector<Part>& parts() { return parts_; }

  // New parts go to this submesh (0 unless changed).
  void SetSubmesh(int submesh) { submesh_ = submesh; }

  Part& Box(const glm::vec3& center, const glm::vec3& size, const Color& color);
  Part& Box(const glm::vec3& center, const glm::vec3& size, const glm::vec3& euler, const Color& color);
  // A cylinder of `radius` and `length` along axis 'x', 'y' or 'z'.
  Part& Cylinder(const glm::vec3& center, float radius, float length, char axis, int segments, const Color& color);
  Part& Cylinder(const glm::vec3& center, float radius, float length, char axis, int segments,
                 const glm::vec3& euler, const Color& color);
  Part& Sphere(const glm::vec3& center, const glm::vec3& diameters, int rings, int segments, const Color& color);
  // A rectangle lying on the ground plane at the centre's height, facing up, turned by yaw.
  Part& Plane(const glm::vec3& center, float width, float depth, float yaw, const Color& color);
  // A box of cross-section width x height running from a to b.
  Part& Beam(const glm::vec3& a, const glm::vec3& b, float width, float height, const Color& color);
  Part& Solid(Shape shape, const Color& color);

  std::string ToJson() const;

 private:
  Part& Add(Part part);

  std::string name_;
  std::vector<Part> parts_;
  int submesh_ = 0;
};

// Formats a number with at most `decimals` decimals, no trailing zeros and never "-0".
std::string FormatNumber(float value, int decimals = 3);
// "#RRGGBB", or "#RRGGBBAA" when not opaque.
std::string FormatColor(const Color& color);

}  // namespace dm::modelgen
