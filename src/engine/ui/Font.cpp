/*
 * Records where a font file is, without reading its contents.
 */
#include "engine/ui/Font.h"

#include <filesystem>

namespace dm {

std::shared_ptr<Font> Font::LoadFromFile(const std::string& file, const std::string& resourcePath) {
  std::error_code error;
  // With an error_code, a failed lookup gives false instead of throwing.
  if (!std::filesystem::is_regular_file(file, error)) return nullptr;
  auto font = std::make_shared<Font>();
  font->file_ = file;
  font->resourcePath_ = resourcePath;
  return font;
}

}  // namespace dm
