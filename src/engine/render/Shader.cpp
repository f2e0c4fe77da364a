/*
 * Builds GL programs from a vertex and a fragment body and sets their uniforms. Create compiles
 * both stages behind a common prefix, links them and hands back a Shader only when every step
 * succeeded, logging the driver's message otherwise. To draw, call Use first and then Set with
 * numbers from Location, since the setters act on whichever program is in use.
 */
#include "engine/render/Shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"

namespace dm {
namespace {

// Shaders and programs have separate query calls, so the caller says which kind `object` is.
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length counts the closing null character, so 1 also means an empty log.
  if (length <= 1) return {};
  std::string text(static_cast<size_t>(length), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

// Returns a shader object the caller must delete, or 0 after logging the failure.
GLuint Compile(GLenum stage, const std::string& source, const std::string& name) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("Shader " + name + ": " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " stage does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<Shader> Shader::Create(std::string name, std::string_view vertexBody,
                                       std::string_view fragmentBody,
                                       const std::vector<std::string>& defines) {
  if (!GraphicsDevice::IsAvailable()) return nullptr;
  std::string prefix = GraphicsDevice::ShaderHeader();
  for (const std::string& d : defines) prefix += "#define " + d + "\n";
  // Restarts line counting, so compiler messages give lines of the body and not of the prefix.
  prefix += "#line 1\n";

  const GLuint vs = Compile(GL_VERTEX_SHADER, prefix + std::string(vertexBody), name);
  // The fragment stage is skipped when the vertex stage failed, so one Create logs at most one
  // compile error.
  const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, prefix + std::string(fragmentBody), name) : 0;
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Detached and deleted, the stage objects go now: attached, the driver would keep
  // their compiled code as long as the program lives.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  // Link status and log belong to the program, so they can still be read with the stage objects
  // gone.
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("Shader " + name + " does not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<Shader> shader(new Shader());
  shader->name_ = std::move(name);
  shader->program_ = program;
  shader->generation_ = GraphicsDevice::generation();
  return shader;
}

Shader::~Shader() {
  // Once the context is remade the number may belong to another program, so it is left alone.
  if (program_ != 0 && GraphicsDevice::IsCurrent(generation_)) glDeleteProgram(program_);
}

void Shader::Use() const { glUseProgram(program_); }

int Shader::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const int location = glGetUniformLocation(program_, uniform);
  // A result of -1 is stored too, so a uniform the compiler dropped is looked up in GL only once.
  locations_.emplace(uniform, location);
  return location;
}

void Shader::Set(int location, int value) {
  // Samplers are set through this overload as well, with the texture unit's index as the value.
  if (location >= 0) glUniform1i(location, value);
}
void Shader::Set(int location, float value) {
  if (location >= 0) glUniform1f(location, value);
}
void Shader::Set(int location, const glm::vec2& value) {
  if (location >= 0) glUniform2fv(location, 1, glm::value_ptr(value));
}
void Shader::Set(int location, const glm::vec3& value) {
  if (location >= 0) glUniform3fv(location, 1, glm::value_ptr(value));
}
void Shader::Set(int location, const glm::vec4& value) {
  if (location >= 0) glUniform4fv(location, 1, glm::value_ptr(value));
}
void Shader::Set(int location, const glm::mat4& value) {
  // GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace dm
