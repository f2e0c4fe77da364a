#pragma once
// A picture for images: a texture (a PNG resource) or a rectangle of one, with an optional
// border in pixels (left, bottom, right, top) that sliced images keep unstretched. One
// pixel of the picture is one canvas unit at its native size.
//
// As a resource, "Sprites/00_main/stage_lock" is Sprites/00_main/stage_lock.png; a file
// beside it with the extension ".sprite" may give the border: {"border": [l, b, r, t]}.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/math/Rect.h"

namespace dm {

class Texture;

class Sprite {
 public:
  static std::vector<std::string> FileExtensions() { return {"png"}; }
  static std::shared_ptr<Sprite> LoadFromFile(const std::string& file, const std::string& resourcePath);
  // The whole texture, or `rect` of it (pixels, origin at the bottom-left).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                        const glm::vec4& border = glm::vec4(0.0f));

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  // Left, bottom, right, top in pixels.
  const glm::vec4& border() const { return border_; }
  void SetBorder(const glm::vec4& border) { border_ = border; }
  bool hasBorder() const { return border_ != glm::vec4(0.0f); }
  // The sprite's rectangle in texture coordinates.
  Rect uvRect() const;

  const std::string& name() const { return name_; }
  const std::string& resourcePath() const { return resourcePath_; }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  glm::vec4 border_{0.0f};
  std::string name_;
  std::string resourcePath_;
};

// How images save their sprite: its resource path, or for a sprite made at run time a
// generated "#sprite:<n>" that stays valid while the sprite lives (so copies of a live
// object share it). "" for none.
std::string SpriteReference(const std::shared_ptr<Sprite>& sprite);
// The sprite a saved name refers to (loading resource paths); null when there is none.
std::shared_ptr<Sprite> ResolveSprite(const std::string& reference);

}  // namespace dm
