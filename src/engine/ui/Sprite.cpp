/*
 * Builds sprites from textures, reads their borders from side files, and converts between a sprite
 * and a string that can stand for it in saved fields. A sprite with a resource path is named by
 * that path. One made at run time gets a generated name starting with "#", which works only within
 * this run and while something else keeps the sprite alive. SpriteReference gives out the names
 * and ResolveSprite accepts both kinds.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace dm {
namespace {

// Reads the border of a ".sprite" side file; zero when absent or unreadable.
glm::vec4 ReadBorder(const std::string& resourcePath) {
  const auto side = Resources::Resolve(resourcePath, {"sprite"});
  // A missing side file is normal and gives no warning, unlike one that exists but cannot be read.
  if (!side) return glm::vec4(0.0f);
  std::ifstream in(*side, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Json json;
  std::string error;
  // The open check comes first, so a file that failed to open is never parsed.
  if (!in.is_open() || !ParseJson(text.str(), json, &error) || !json.is_object()) {
    Log::Warning("Sprite " + resourcePath + ": cannot read " + *side + " " + error + "; no border");
    return glm::vec4(0.0f);
  }
  const auto it = json.find("border");
  if (it == json.end() || !it->is_array() || it->size() != 4) {
    Log::Warning("Sprite " + resourcePath + ": \"border\" must be [left, bottom, right, top]; no border");
    return glm::vec4(0.0f);
  }
  glm::vec4 border(0.0f);
  for (int i = 0; i < 4; ++i) {
    const Json& v = (*it)[static_cast<std::size_t>(i)];
    // One entry that is not a number drops the whole border, while a negative one only becomes
    // zero: [4, -2, 4, 8] is read as 4, 0, 4, 8.
    if (!v.is_number()) return glm::vec4(0.0f);
    border[i] = std::max(0.0f, v.get<float>());
  }
  return border;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::string& file, const std::string& resourcePath) {
  auto texture = Resources::Load<Texture>(resourcePath);
  // The file is read directly only when the resource lookup yields no texture.
  if (texture == nullptr) texture = Texture::LoadFromFile(file, resourcePath);
  if (texture == nullptr) return nullptr;
  auto sprite = Create(std::move(texture));
  sprite->border_ = ReadBorder(resourcePath);
  // Replaces the texture's name set by Create. "ui/icons/star" gives "star"; without a slash,
  // find_last_of returns npos, npos + 1 wraps to 0, and the whole path is the name.
  sprite->name_ = resourcePath.substr(resourcePath.find_last_of('/') + 1);
  sprite->resourcePath_ = resourcePath;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
  // The size has to be taken before the texture is moved away below. A null texture gives an empty
  // rectangle.
  const Rect whole{0.0f, 0.0f, texture != nullptr ? static_cast<float>(texture->width()) : 0.0f,
                   texture != nullptr ? static_cast<float>(texture->height()) : 0.0f};
  return Create(std::move(texture), whole);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, const glm::vec4& border) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->border_ = border;
  if (sprite->texture_ != nullptr) sprite->name_ = sprite->texture_->name();
  return sprite;
}

namespace {

// Sprites made at run time by generated name; weak, so the table never keeps one alive.
std::unordered_map<std::string, std::weak_ptr<Sprite>>& RuntimeSprites() {
  static std::unordered_map<std::string, std::weak_ptr<Sprite>> table;
  return table;
}

}  // namespace

std::string SpriteReference(const std::shared_ptr<Sprite>& sprite) {
  if (sprite == nullptr) return "";
  if (!sprite->resourcePath().empty()) return sprite->resourcePath();
  auto& table = RuntimeSprites();
  // A sprite named earlier gets the same name back. Expired entries met on the way are erased, and
  // the iterator then comes from erase because the old one is no longer valid.
  for (auto it = table.begin(); it != table.end();) {
    const auto live = it->second.lock();
    if (live == sprite) return it->first;
    it = live == nullptr ? table.erase(it) : std::next(it);
  }
  static std::uint64_t counter = 0;
  // The counter only goes up, so the name of a dead sprite is not handed to a newer one.
  std::string name = "#sprite:" + std::to_string(++counter);
  table[name] = sprite;
  return name;
}

std::shared_ptr<Sprite> ResolveSprite(const std::string& reference) {
  if (reference.empty()) return nullptr;
  if (reference[0] == '#') {
    const auto it = RuntimeSprites().find(reference);
    auto sprite = it != RuntimeSprites().end() ? it->second.lock() : nullptr;
    if (sprite == nullptr) Log::Warning("Sprite " + reference + " no longer exists");
    return sprite;
  }
  return Resources::Load<Sprite>(reference);
}

Rect Sprite::uvRect() const {
  // A missing or empty texture maps to the full range, which also avoids dividing by zero.
  // Otherwise a 64 x 32 rectangle at (64, 0) in a 256 x 128 texture gives x 0.25, y 0, width 0.25
  // and height 0.25.
  if (texture_ == nullptr || texture_->width() <= 0 || texture_->height() <= 0) return Rect{0, 0, 1, 1};
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  return Rect{rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace dm
