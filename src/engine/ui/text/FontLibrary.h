#pragma once
// The fonts of the game's sixteen languages and what labels ask of them: metrics, widths
// of shaped runs and their rendered coverage. Built on SDL2_ttf with HarfBuzz shaping;
// each run is shaped with its script set (Thai and Devanagari render broken otherwise).
//
// Files: NotoSans (Latin, Greek, Cyrillic, Vietnamese), NotoSansThai, NotoSansDevanagari
// and the NotoSansCJK collection (face 0 Japanese, 1 Korean, 2 Simplified and 3
// Traditional Chinese), regular and bold. They are looked for in the folders added with
// AddSearchFolder, the "Fonts" folder of every resource root, the folders listed in
// DM_FONT_DIRS, and the system's font folders (XDG data dirs, "fonts" below each). When a
// font is missing, its runs are measured by estimate and not drawn (logged once).
//
// Marks that reach above a font's ascent (Devanagari vowel signs) would be clipped by the
// renderer's line box, so Latin, Thai and Devanagari fonts are opened from memory with
// their line box enlarged; layout uses the true metrics.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text/ScriptRuns.h"

namespace dm {

class Font;

// Pixel metrics of a face at a size, as the line layout uses them (both positive).
struct FontMetrics {
  int ascent = 0;
  int descent = 0;
};

// One shaped run rendered as coverage: `alpha` is width * height bytes, top row first; the
// baseline is `baseline` rows from the top.
struct RenderedRun {
  int width = 0;
  int height = 0;
  int baseline = 0;
  std::vector<std::uint8_t> alpha;
};

class FontLibrary {
 public:
  static FontLibrary& Get();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Searched before the default places (tests, tools, a phone's asset folder).
  void AddSearchFolder(const std::string& folder);
  // The full path of a font file by name, if found.
  std::optional<std::string> FindFile(std::string_view fileName);

  // True when the file of this face was found and opens.
  bool HasFace(FontFace face);

  // How Han characters are drawn when a string does not tell (set from the game's language).
  HanVariant hanPreference() const { return hanPreference_; }

  // `custom` replaces the Latin face when given. Sizes are in pixels.
  FontMetrics Metrics(FontFace face, int pixelSize, bool bold, const Font* custom = nullptr);
  int MeasureWidth(FontFace face, const char* script, std::string_view utf8, int pixelSize, bool bold,
                   const Font* custom = nullptr);
  // False (and nothing drawn) when the face's font is missing.
  bool Render(FontFace face, const char* script, std::string_view utf8, int pixelSize, bool bold,
              RenderedRun& out, const Font* custom = nullptr);

 private:
  struct Source;
  FontLibrary();
  Source* SourceFor(FontFace face, bool bold, const Font* custom);
  Source* OpenSource(const std::string& key, const std::string& file, int faceIndex, bool padded);
  void* Use(Source& source, bool padded, int pixelSize, bool syntheticBold, const char* script);
  std::vector<std::string> SearchFolders() const;

  std::vector<std::string> extraFolders_;
  std::map<std::string, std::optional<std::string>, std::less<>> foundFiles_;
  std::vector<std::unique_ptr<Source>> sources_;
  HanVariant hanPreference_ = HanVariant::SimplifiedChinese;
  bool ttfReady_ = false;
};

// Enlarges the line box (hhea ascender and descender) of every face of a TrueType or
// OpenType font or collection held in `bytes` by the given fractions of the em; false
// when the data is not a font it understands (then it is left untouched).
bool EnlargeFontLineBox(std::vector<std::uint8_t>& bytes, float ascentEm, float descentEm);

}  // namespace dm
