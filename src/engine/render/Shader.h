#pragma once
// A linked GL program built from a vertex and a fragment body written in the common
// subset of GLSL 3.30 and GLSL ES 3.00; the version line and precisions are prepended
// per platform (GraphicsDevice::ShaderHeader) and then the given #defines.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace dm {

class Shader {
 public:
  // Compiles and links; on failure logs the compiler's message with `name` and returns
  // null. Needs a current context.
  static std::unique_ptr<Shader> Create(std::string name, std::string_view vertexBody,
                                        std::string_view fragmentBody,
                                        const std::vector<std::string>& defines = {});
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return name_; }
  unsigned program() const { return program_; }

  void Use() const;
  // -1 when the program has no such active uniform. Cached by name.
  int Location(const char* uniform);

  // Setters on the program in use; a location of -1 is ignored, as GL does.
  static void Set(int location, int value);
  static void Set(int location, float value);
  static void Set(int location, const glm::vec2& value);
  static void Set(int location, const glm::vec3& value);
  static void Set(int location, const glm::vec4& value);
  static void Set(int location, const glm::mat4& value);

 private:
  Shader() = default;
  std::string name_;
  unsigned program_ = 0;
  std::uint64_t generation_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace dm
