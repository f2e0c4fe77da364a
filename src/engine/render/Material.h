#pragma once
// How a surface is drawn: shader kind, colour (times the vertex colours), an optional
// texture with offset and scale, and its place in the draw order.
//
// A ".mat" resource is JSON, every member optional:
//   {"shader": "lit" | "unlit" | "transparent", "color": [r, g, b, a] or "#RRGGBB(AA)",
//    "texture": "Textures/Billboard", "textureOffset": [u, v], "textureScale": [u, v],
//    "textureWrap": "repeat" | "clamp", "textureFilter": "point" | "bilinear" | "trilinear" | "mipmapped",
//    "textureSpace": "mesh" | "world", "textureLayers": 1, "renderQueue": 2000, "doubleSided": false,
//    "strokeWidth": 0.15, "strokeFade": [r, g, b]}
// A transparent material blends by its colour's alpha over what is behind it (the ghost bus).
// A "world" texture is a grain laid over the vertex colours and repeated per metre of the
// world (the scale is repeats a metre): mid grey keeps the colour, lighter and darker
// texels shade it; surfaces of any size and place get the same grain. With "textureLayers"
// above 1 the picture is a stack of square grains and each vertex picks one by its alpha
// (1 - layer / 8): one material for a whole scenery model of asphalt, paint, grass, concrete.
// Painted lines ("strokeWidth": their width in metres, above 0) turn toward "strokeFade" (the
// colour of the ground they lie on) as they narrow below about a pixel and a half on screen:
// a line thinner than a pixel is hit by a few pixels only and would break into dots.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/Color.h"

namespace dm {

class Texture;

enum class ShaderKind { Lit, Unlit, Transparent };
enum class TextureSpace { Mesh, World };

class Material {
 public:
  static constexpr int kOpaqueQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  static std::vector<std::string> FileExtensions() { return {"mat"}; }
  static std::shared_ptr<Material> LoadFromFile(const std::string& file, const std::string& resourcePath);
  // Parses the JSON text of a ".mat" file; bad members are logged and keep their defaults.
  static std::shared_ptr<Material> FromJsonText(const std::string& text, const std::string& nameForLog);
  static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, const Color& color = Colors::White);

  Material() = default;
  // A copy for one renderer ("renderer.material"): same settings, no resource path.
  std::shared_ptr<Material> Clone() const;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The path it was loaded from; empty for materials made or copied at run time.
  const std::string& resourcePath() const { return resourcePath_; }

  ShaderKind shader() const { return shader_; }
  bool isTransparent() const { return shader_ == ShaderKind::Transparent; }
  // Switches between blending by alpha and the opaque kind it had before.
  void SetTransparent(bool transparent);

  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }
  const glm::vec2& mainTextureOffset() const { return textureOffset_; }
  void SetMainTextureOffset(const glm::vec2& offset) { textureOffset_ = offset; }
  const glm::vec2& mainTextureScale() const { return textureScale_; }
  void SetMainTextureScale(const glm::vec2& scale) { textureScale_ = scale; }

  TextureSpace textureSpace() const { return textureSpace_; }
  void SetTextureSpace(TextureSpace space) { textureSpace_ = space; }

  // Opaque queues (< 2500) draw first, front to back; higher ones after, back to front.
  // -1 (the default) means the shader kind's own queue.
  int renderQueue() const;

  bool doubleSided() const { return doubleSided_; }

  // 0: not a painted line.
  float strokeWidth() const { return strokeWidth_; }
  const Color& strokeFade() const { return strokeFade_; }

 private:
  std::string name_;
  std::string resourcePath_;
  ShaderKind shader_ = ShaderKind::Lit;
  ShaderKind opaqueShader_ = ShaderKind::Lit;
  Color color_ = Colors::White;
  std::shared_ptr<Texture> mainTexture_;
  glm::vec2 textureOffset_{0.0f, 0.0f};
  glm::vec2 textureScale_{1.0f, 1.0f};
  int renderQueue_ = -1;
  bool doubleSided_ = false;
  float strokeWidth_ = 0.0f;
  Color strokeFade_ = Colors::White;
  TextureSpace textureSpace_ = TextureSpace::Mesh;
};

// "lit", "unlit", "transparent" (any case); false when unknown.
bool ParseShaderKind(const std::string& text, ShaderKind& out);
const char* ShaderKindName(ShaderKind kind);

}  // namespace dm
