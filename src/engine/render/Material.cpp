/*
 * Builds materials from ".mat" JSON or from code, and settles the two values that depend on the
 * shader kind: the draw queue and the opaque kind to return to after blending. LoadFromFile reads
 * the text and passes it to FromJsonText, which starts from a default material and overwrites one
 * setting for each valid member. A bad member costs a warning and leaves the rest of the file in
 * effect. Wrap, layers and filter are stored on the texture and not on the material, so the
 * texture has to be loaded before they are read.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"

namespace dm {
namespace {

// Checks every element before writing the first, so a failed read leaves the caller's defaults
// whole. For [1, "x"] with count 2 it returns false and the output keeps both old values.
bool ReadFloats(const Json& value, float* out, std::size_t count) {
  if (!value.is_array() || value.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return false;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = value[i].get<float>();
  return true;
}

bool ReadColor(const Json& value, Color& out) {
  if (value.is_string()) return ParseHtmlColor(value.get<std::string>().c_str(), out);
  if (!value.is_array()) return false;
  // Starting from white gives a three-number colour the alpha of Colors::White. The result goes
  // through this local, so an array of the wrong length or type leaves the output as it was.
  Color c = Colors::White;
  if (value.size() == 3 && ReadFloats(value, &c[0], 3)) {
    out = c;
    return true;
  }
  if (value.size() == 4 && ReadFloats(value, &c[0], 4)) {
    out = c;
    return true;
  }
  return false;
}

}  // namespace

// The output is written only when a name matches; on false the caller's value stands.
bool ParseShaderKind(const std::string& text, ShaderKind& out) {
  const std::string lower = ToLowerAscii(text);
  if (lower == "lit") {
    out = ShaderKind::Lit;
  } else if (lower == "unlit") {
    out = ShaderKind::Unlit;
  } else if (lower == "transparent") {
    out = ShaderKind::Transparent;
  } else {
    return false;
  }
  return true;
}

const char* ShaderKindName(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Lit: return "lit";
    case ShaderKind::Unlit: return "unlit";
    case ShaderKind::Transparent: return "transparent";
  }
  // Reached only by a value outside the enum. With no default case in the switch, compilers can
  // warn when a new kind is added without a name.
  return "lit";
}

std::shared_ptr<Material> Material::LoadFromFile(const std::string& file, const std::string& resourcePath) {
  std::ifstream in(file, std::ios::binary);
  // Only a file that cannot be opened gives null. One that opens but holds bad JSON still gives a
  // usable white material, since FromJsonText does not return null.
  if (!in) {
    Log::Error("Material " + resourcePath + ": cannot open " + file);
    return nullptr;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto material = FromJsonText(text, resourcePath);
  // The path is set here and not in FromJsonText, so a material parsed from plain text keeps an
  // empty one.
  material->resourcePath_ = resourcePath;
  return material;
}

std::shared_ptr<Material> Material::FromJsonText(const std::string& text, const std::string& nameForLog) {
  auto material = std::make_shared<Material>();
  material->name_ = nameForLog;
  Json json;
  std::string error;
  if (!ParseJson(text, json, &error) || !json.is_object()) {
    Log::Error("Material " + nameForLog + ": not a JSON object (" + (error.empty() ? "wrong type" : error) +
               "); drawing it plain white");
    return material;
  }
  // Shared by the member checks below: it only logs, and parsing carries on with the next member.
  auto complain = [&](const char* member, const char* expected) {
    Log::Warning("Material " + nameForLog + ": \"" + member + "\" should be " + expected + "; ignored");
  };
  if (auto it = json.find("shader"); it != json.end()) {
    ShaderKind kind = ShaderKind::Lit;
    if (it->is_string() && ParseShaderKind(it->get<std::string>(), kind)) {
      material->shader_ = kind;
      // Keeps the fallback kind in step, so SetTransparent(true) and then SetTransparent(false)
      // returns to it. A file that says "transparent" leaves the fallback at Lit.
      if (kind != ShaderKind::Transparent) material->opaqueShader_ = kind;
    } else {
      complain("shader", "\"lit\", \"unlit\" or \"transparent\"");
    }
  }
  if (auto it = json.find("color"); it != json.end()) {
    if (!ReadColor(*it, material->color_)) complain("color", "[r, g, b(, a)] or \"#RRGGBB(AA)\"");
  }
  if (auto it = json.find("textureOffset"); it != json.end()) {
    if (!ReadFloats(*it, &material->textureOffset_[0], 2)) complain("textureOffset", "[u, v]");
  }
  if (auto it = json.find("textureScale"); it != json.end()) {
    if (!ReadFloats(*it, &material->textureScale_[0], 2)) complain("textureScale", "[u, v]");
  }
  if (auto it = json.find("renderQueue"); it != json.end()) {
    // The range is tested on the 64-bit value before it is narrowed to int, so 4294967296 is
    // refused instead of turning into 0. -1 is accepted and means the same as leaving the member
    // out.
    if (it->is_number_integer() && it->get<std::int64_t>() >= -1 && it->get<std::int64_t>() <= 5000) {
      material->renderQueue_ = it->get<int>();
    } else {
      complain("renderQueue", "an integer from -1 to 5000");
    }
  }
  if (auto it = json.find("doubleSided"); it != json.end()) {
    if (it->is_boolean()) {
      material->doubleSided_ = it->get<bool>();
    } else {
      complain("doubleSided", "true or false");
    }
  }
  if (auto it = json.find("strokeWidth"); it != json.end()) {
    if (it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 100.0) {
      material->strokeWidth_ = it->get<float>();
    } else {
      complain("strokeWidth", "metres from 0 to 100");
    }
  }
  if (auto it = json.find("strokeFade"); it != json.end()) {
    if (!ReadColor(*it, material->strokeFade_)) complain("strokeFade", "[r, g, b(, a)] or \"#RRGGBB(AA)\"");
  }
  if (auto it = json.find("texture"); it != json.end()) {
    if (it->is_string()) {
      const std::string path = it->get<std::string>();
      // An empty path means no texture and is not reported.
      if (!path.empty()) material->mainTexture_ = Resources::Load<Texture>(path);
    } else {
      complain("texture", "a resource path");
    }
  }
  // This and the next two members change the texture object itself, so other materials holding the
  // same object see the change too. Without a texture a valid value is accepted and has no effect.
  if (auto it = json.find("textureWrap"); it != json.end()) {
    // A value that is not a string matches neither word and so ends in the same warning as an
    // unknown word.
    const std::string wrap = it->is_string() ? ToLowerAscii(it->get<std::string>()) : std::string();
    if (wrap == "repeat" || wrap == "clamp") {
      if (material->mainTexture_) {
        material->mainTexture_->SetWrapMode(wrap == "repeat" ? TextureWrapMode::Repeat : TextureWrapMode::Clamp);
      }
    } else {
      complain("textureWrap", "\"repeat\" or \"clamp\"");
    }
  }
  if (auto it = json.find("textureLayers"); it != json.end()) {
    if (it->is_number_integer() && it->get<std::int64_t>() >= 1 && it->get<std::int64_t>() <= 64) {
      if (material->mainTexture_) material->mainTexture_->SetLayers(it->get<int>());
    } else {
      complain("textureLayers", "an integer from 1 to 64");
    }
  }
  if (auto it = json.find("textureFilter"); it != json.end()) {
    const std::string filter = it->is_string() ? ToLowerAscii(it->get<std::string>()) : std::string();
    if (filter == "point" || filter == "bilinear" || filter == "trilinear" || filter == "mipmapped") {
      if (material->mainTexture_) {
        material->mainTexture_->SetFilterMode(filter == "point"       ? FilterMode::Point
                                              : filter == "bilinear"  ? FilterMode::Bilinear
                                              : filter == "trilinear" ? FilterMode::Trilinear
                                                                      : FilterMode::Mipmapped);
      }
    } else {
      complain("textureFilter", "\"point\", \"bilinear\", \"trilinear\" or \"mipmapped\"");
    }
  }
  if (auto it = json.find("textureSpace"); it != json.end()) {
    const std::string space = it->is_string() ? ToLowerAscii(it->get<std::string>()) : std::string();
    if (space == "mesh" || space == "world") {
      material->textureSpace_ = space == "world" ? TextureSpace::World : TextureSpace::Mesh;
    } else {
      complain("textureSpace", "\"mesh\" or \"world\"");
    }
  }
  return material;
}

std::shared_ptr<Material> Material::Create(ShaderKind shader, const Color& color) {
  auto material = std::make_shared<Material>();
  material->shader_ = shader;
  // A material created transparent keeps Lit as the kind to fall back to.
  if (shader != ShaderKind::Transparent) material->opaqueShader_ = shader;
  material->color_ = color;
  return material;
}

std::shared_ptr<Material> Material::Clone() const {
  // The copy shares the texture pointer, so colour, offset and scale can differ between the two
  // while wrap, filter and layers stay common to both.
  auto copy = std::make_shared<Material>(*this);
  // With its path cleared, the copy cannot be taken for the loaded resource it came from.
  copy->resourcePath_.clear();
  copy->name_ = name_ + " (Instance)";
  return copy;
}

void Material::SetTransparent(bool transparent) {
  if (transparent) {
    // The current kind is remembered only when leaving an opaque one. For an unlit material,
    // calling this twice with true still keeps Unlit; without the test the second call would store
    // Transparent and the way back would be lost.
    if (shader_ != ShaderKind::Transparent) opaqueShader_ = shader_;
    shader_ = ShaderKind::Transparent;
  } else if (shader_ == ShaderKind::Transparent) {
    shader_ = opaqueShader_;
  }
}

int Material::renderQueue() const {
  // 0 and above is an explicit choice and wins over the shader kind. With -1 the queue follows the
  // current kind, so SetTransparent(true) moves a lit material from 2000 to 3000, while one set to
  // 2450 stays there.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ == ShaderKind::Transparent ? kTransparentQueue : kOpaqueQueue;
}

}  // namespace dm
