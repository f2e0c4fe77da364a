#include <cstdint>

#include "engine/core/Log.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/Resources.h"

namespace dm {
namespace {

// Far above any text the game ships (the largest map is a few hundred kilobytes).
constexpr std::uintmax_t kMaxTextBytes = 64u << 20;

bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;  // cut short at the end
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      code = (code << 6) | (cc & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::shared_ptr<TextAsset> TextAsset::LoadFromFile(const std::string& file, const std::string& resourcePath) {
  auto asset = std::make_shared<TextAsset>();
  std::string problem;
  if (!ReadResourceFile(file, kMaxTextBytes, asset->text, problem)) {
    Log::Error("Text resource " + resourcePath + ": " + problem);
    return nullptr;
  }
  if (asset->text.compare(0, 3, "\xEF\xBB\xBF") == 0) asset->text.erase(0, 3);
  // Kept as it is: the JSON reader or the text label reports what it cannot use.
  if (!IsValidUtf8(asset->text)) Log::Warning("Text resource " + resourcePath + " is not valid UTF-8");
  return asset;
}

}  // namespace dm
