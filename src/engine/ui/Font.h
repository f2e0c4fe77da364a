#pragma once
// A font file chosen by a label for its Latin-script text (the other writing systems keep
// the game's Noto faces, see FontLibrary). As a resource, "Fonts/Title" is
// Fonts/Title.ttf (or .otf, .ttc).
#include <memory>
#include <string>
#include <vector>

namespace dm {

class Font {
 public:
  static std::vector<std::string> FileExtensions() { return {"ttf", "otf", "ttc"}; }
  static std::shared_ptr<Font> LoadFromFile(const std::string& file, const std::string& resourcePath);

  const std::string& file() const { return file_; }
  const std::string& resourcePath() const { return resourcePath_; }
  int faceIndex() const { return faceIndex_; }

 private:
  std::string file_;
  std::string resourcePath_;
  int faceIndex_ = 0;
};

}  // namespace dm
