/*
 * Finds font files, opens each face once through SDL_ttf, and measures or draws runs of text with
 * it. Metrics, MeasureWidth and Render all go the same way: SourceFor picks a source, opening it
 * if needed, and Use sets size, style and script on the shared font just before it is read. A
 * padded source holds two fonts: one with an enlarged line box for drawing and measuring widths,
 * and one with the true box for line metrics. Files looked up and sources opened are remembered,
 * failures included.
 */
#include "engine/ui/text/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/text/Utf8.h"

namespace dm {
namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
// How far the enlarged line box reaches beyond the font's own, in ems.
constexpr float kExtraAscentEm = 0.35f;
constexpr float kExtraDescentEm = 0.25f;

// The four CJK faces share one collection file and differ only in faceIndex, so the index has to
// be part of a source's key.
struct FaceFiles {
  const char* regular;
  const char* bold;
  int faceIndex;
  bool padded;  // opened from memory with an enlarged line box
};

FaceFiles FilesFor(FontFace face) {
  switch (face) {
    case FontFace::Latin: return {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0, true};
    case FontFace::Thai: return {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", 0, true};
    case FontFace::Devanagari: return {"NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf", 0, true};
    case FontFace::CjkJapanese: return {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0, false};
    case FontFace::CjkKorean: return {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 1, false};
    case FontFace::CjkSimplifiedChinese: return {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 2, false};
    case FontFace::CjkTraditionalChinese: return {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 3, false};
  }
  // Reached only by a value outside the enum; it falls back to the Latin files.
  return {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0, true};
}

bool IsCjk(FontFace face) {
  return face == FontFace::CjkJapanese || face == FontFace::CjkKorean || face == FontFace::CjkSimplifiedChinese ||
         face == FontFace::CjkTraditionalChinese;
}

// Font files store numbers high byte first. Neither reader checks bounds, so callers must have
// made sure the bytes exist.
std::uint16_t ReadU16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (static_cast<std::uint32_t>(b[at]) << 24) | (static_cast<std::uint32_t>(b[at + 1]) << 16) |
         (static_cast<std::uint32_t>(b[at + 2]) << 8) | b[at + 3];
}
void WriteI16(std::vector<std::uint8_t>& b, std::size_t at, int value) {
  // Clamped first, so a large enlargement stops at the 16-bit limit instead of wrapping to the
  // other sign.
  const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(value, -32768, 32767)));
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

// Finds a table of the face whose table directory starts at `directory`.
bool FindTable(const std::vector<std::uint8_t>& b, std::size_t directory, const char* tag, std::size_t& offset,
               std::size_t& length) {
  // The directory is a 12-byte header with the table count at byte 4, followed by 16-byte records.
  // The third record (i = 2) therefore starts at directory + 44.
  if (directory + 12 > b.size()) return false;
  const std::size_t count = ReadU16(b, directory + 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = directory + 12 + i * 16;
    if (record + 16 > b.size()) return false;
    if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(record))) {
      // Table offsets count from the start of the file, not from the directory, which is why they
      // are used unchanged for faces inside a collection.
      offset = ReadU32(b, record + 8);
      length = ReadU32(b, record + 12);
      return offset + length <= b.size();
    }
  }
  return false;
}

bool EnlargeFace(std::vector<std::uint8_t>& b, std::size_t directory, float ascentEm, float descentEm,
                 std::vector<std::size_t>& done) {
  std::size_t head = 0, headLength = 0, hhea = 0, hheaLength = 0;
  // unitsPerEm occupies bytes 18 and 19 of this table, hence the minimum of 20 bytes.
  if (!FindTable(b, directory, "head", head, headLength) || headLength < 20) return false;
  if (!FindTable(b, directory, "hhea", hhea, hheaLength) || hheaLength < 10) return false;
  // Enlarging a shared table once per face would add the extra height several times over.
  if (std::find(done.begin(), done.end(), hhea) != done.end()) return true;  // shared by faces
  const int unitsPerEm = ReadU16(b, head + 18);
  if (unitsPerEm <= 0) return false;
  const auto ascender = static_cast<std::int16_t>(ReadU16(b, hhea + 4));
  // The descender is normally negative, so extending it downwards means subtracting. With 1000
  // units per em and extras of 0.35 and 0.25, an ascender of 1000 becomes 1350 and a descender of
  // -200 becomes -450.
  const auto descender = static_cast<std::int16_t>(ReadU16(b, hhea + 6));
  WriteI16(b, hhea + 4, ascender + static_cast<int>(std::lround(ascentEm * unitsPerEm)));
  WriteI16(b, hhea + 6, descender - static_cast<int>(std::lround(descentEm * unitsPerEm)));
  done.push_back(hhea);
  return true;
}

// A file that cannot be opened and an empty one both give an empty vector; OpenSource then skips
// padding for either.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stand-alone guess for when no font can measure the text: ten characters at 20 px come to 110
// px in Latin and 200 px in CJK.
int EstimateWidth(FontFace face, std::string_view utf8, int px) {
  const std::size_t count = DecodeUtf8(utf8).size();
  const float perChar = IsCjk(face) ? 1.0f : 0.55f;
  return static_cast<int>(std::lround(static_cast<float>(count) * perChar * static_cast<float>(px)));
}

}  // namespace

// Returns false with the bytes untouched if the tables cannot be followed. A single face is
// written only after its checks pass; a collection is edited in a copy, since a later face may
// fail after earlier ones were changed.
bool EnlargeFontLineBox(std::vector<std::uint8_t>& bytes, float ascentEm, float descentEm) {
  if (bytes.size() < 12) return false;
  std::vector<std::size_t> done;
  if (std::equal(bytes.begin(), bytes.begin() + 4, "ttcf")) {
    // A collection has its face count at byte 8 and, from byte 12, a 4-byte directory offset for
    // each face.
    const std::size_t faces = ReadU32(bytes, 8);
    if (faces == 0 || 12 + faces * 4 > bytes.size()) return false;
    std::vector<std::uint8_t> copy = bytes;
    for (std::size_t i = 0; i < faces; ++i) {
      if (!EnlargeFace(copy, ReadU32(bytes, 12 + i * 4), ascentEm, descentEm, done)) return false;
    }
    bytes.swap(copy);
    return true;
  }
  return EnlargeFace(bytes, 0, ascentEm, descentEm, done);
}

// One font file face, opened once; sizes and styles change on it as runs need them.
struct FontLibrary::Source {
  std::string key;
  std::string file;
  int faceIndex = 0;
  // Says that a bold request on this source must be faked by style. Callers combine it with their
  // own bold flag, so regular text from the same source stays regular.
  bool syntheticBold = false;
  std::vector<std::uint8_t> paddedBytes;    // kept alive while `render` uses them
  std::vector<std::uint8_t> originalBytes;  // for `metrics`
  TTF_Font* render = nullptr;
  TTF_Font* metrics = nullptr;  // the true line box; same as render when not padded
  int renderSize = 0;
  int metricsSize = 0;
  // Matches no real style, so the first Use for drawing always sets one.
  int renderStyle = -1;
  std::string renderScript;
  // A failed source stays in the list, so the same file is not reopened and the error not logged
  // again on every request.
  bool failed = false;

  // When both pointers name the same font it is closed once. The body runs before the members are
  // destroyed, so the fonts are closed while the byte vectors they read still exist.
  ~Source() {
    if (metrics != nullptr && metrics != render) TTF_CloseFont(metrics);
    if (render != nullptr) TTF_CloseFont(render);
  }
};

FontLibrary& FontLibrary::Get() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() {
  ttfReady_ = TTF_Init() == 0;  // counted, so others may start and stop it too
  if (!ttfReady_) Log::Error(std::string("FontLibrary: SDL_ttf does not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // The fonts must be closed before TTF_Quit shuts the library down.
  sources_.clear();
  if (ttfReady_) TTF_Quit();
}

void FontLibrary::AddSearchFolder(const std::string& folder) {
  if (std::find(extraFolders_.begin(), extraFolders_.end(), folder) == extraFolders_.end()) {
    extraFolders_.push_back(folder);
    // Remembered misses go too, so a file not found earlier can now turn up. Sources already open
    // are kept.
    foundFiles_.clear();  // look again, the new folder first
  }
}

// The order is the priority: added folders, resource roots, the environment's own list, then the
// user's and the system's data folders.
std::vector<std::string> FontLibrary::SearchFolders() const {
  std::vector<std::string> folders = extraFolders_;
  for (const std::string& root : Resources::Roots()) folders.push_back(root + "/Fonts");
  auto addList = [&](const char* list, const char* suffix) {
    std::string text = list != nullptr ? list : "";
    std::size_t start = 0;
    // Equality is allowed because a trailing colon leaves start at the very end; that last empty
    // item is dropped. For example, "/a::/b:" yields only /a and /b.
    while (start <= text.size()) {
      const std::size_t colon = text.find(':', start);
      const std::string item = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      if (!item.empty()) folders.push_back(item + suffix);
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  };
  addList(std::getenv("DM_FONT_DIRS"), "");
  if (const char* home = std::getenv("XDG_DATA_HOME")) {
    addList(home, "/fonts");
  } else if (const char* user = std::getenv("HOME")) {
    folders.push_back(std::string(user) + "/.local/share/fonts");
  }
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  // The XDG default when the variable is unset or empty.
  addList(dataDirs != nullptr && dataDirs[0] != '\0' ? dataDirs : "/usr/local/share:/usr/share", "/fonts");
  return folders;
}

std::optional<std::string> FontLibrary::FindFile(std::string_view fileName) {
  // The stored value may be an empty optional, meaning the search was already done and found
  // nothing.
  if (auto it = foundFiles_.find(fileName); it != foundFiles_.end()) return it->second;
  std::optional<std::string> result;
  namespace fs = std::filesystem;
  for (const std::string& folder : SearchFolders()) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) continue;
    // A file directly in the folder is preferred and saves walking the subfolders.
    const fs::path direct = fs::path(folder) / std::string(fileName);
    if (fs::is_regular_file(direct, error)) {
      result = direct.string();
      break;
    }
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
      // Subfolders are searched by file name alone. The calls taking an error code do not throw;
      // an error ends the walk of this folder and the next one is tried.
      if (it->path().filename() == fileName && it->is_regular_file(error)) {
        result = it->path().string();
        break;
      }
    }
    if (result) break;
  }
  // Misses are stored as well, so the folder walk is not repeated for each piece of text.
  foundFiles_.emplace(std::string(fileName), result);
  return result;
}

FontLibrary::Source* FontLibrary::OpenSource(const std::string& key, const std::string& file, int faceIndex,
                                             bool padded) {
  for (const auto& s : sources_) {
    // The list holds pointers to sources, so the address returned here stays valid when the list
    // grows.
    if (s->key == key) return s->failed ? nullptr : s.get();
  }
  auto source = std::make_unique<Source>();
  source->key = key;
  source->file = file;
  source->faceIndex = faceIndex;
  if (ttfReady_) {
    if (padded) {
      source->originalBytes = ReadFile(file);
      // Two separate buffers are needed, because SDL_RWFromConstMem reads them in place without
      // copying. Neither vector may be resized or freed while its font is open.
      source->paddedBytes = source->originalBytes;
      if (!source->originalBytes.empty() &&
          EnlargeFontLineBox(source->paddedBytes, kExtraAscentEm, kExtraDescentEm)) {
        // The 1 hands the stream over to SDL_ttf, which closes it with the font. It does not free
        // the bytes, which remain the source's.
        source->render = TTF_OpenFontIndexRW(
            SDL_RWFromConstMem(source->paddedBytes.data(), static_cast<int>(source->paddedBytes.size())), 1, 16,
            faceIndex);
        source->metrics = TTF_OpenFontIndexRW(
            SDL_RWFromConstMem(source->originalBytes.data(), static_cast<int>(source->originalBytes.size())), 1, 16,
            faceIndex);
      }
    }
    if (source->render == nullptr) {
      // Not padded, or the file's tables were not understood: open it as it is.
      if (source->metrics != nullptr) TTF_CloseFont(source->metrics);
      // The metrics font has to be closed before its bytes are cleared below, as it still reads
      // from them.
      source->metrics = nullptr;
      source->paddedBytes.clear();
      source->originalBytes.clear();
      source->render = TTF_OpenFontIndex(file.c_str(), 16, faceIndex);
      // One font now plays both parts, which Use and the destructor detect by comparing the
      // pointers.
      source->metrics = source->render;
    }
  }
  // Must equal the size given to the open calls above, since Use skips TTF_SetFontSize when the
  // recorded size already matches.
  source->renderSize = source->metricsSize = 16;
  if (source->render == nullptr || source->metrics == nullptr) {
    Log::Error("FontLibrary: cannot open font " + file + " face " + std::to_string(faceIndex) + ": " +
               (ttfReady_ ? TTF_GetError() : "SDL_ttf not started"));
    source->failed = true;
  }
  sources_.push_back(std::move(source));
  return sources_.back()->failed ? nullptr : sources_.back().get();
}

FontLibrary::Source* FontLibrary::SourceFor(FontFace face, bool bold, const Font* custom) {
  // A custom font replaces only the Latin face; other scripts keep the built-in files. If it
  // cannot be opened, the code goes on to the built-in Latin files.
  if (custom != nullptr && face == FontFace::Latin) {
    Source* s = OpenSource("custom:" + custom->file() + "#" + std::to_string(custom->faceIndex()), custom->file(),
                           custom->faceIndex(), true);
    if (s != nullptr) {
      s->syntheticBold = true;
      return s;
    }
  }
  const FaceFiles files = FilesFor(face);
  // A bold file that is missing or does not open is no error: the regular file below takes over
  // with synthetic bold.
  if (bold) {
    if (auto file = FindFile(files.bold)) {
      if (Source* s = OpenSource(*file + "#" + std::to_string(files.faceIndex), *file, files.faceIndex, files.padded)) {
        return s;
      }
    }
  }
  const auto file = FindFile(files.regular);
  if (!file) {
    // Static, so each face is reported once in the program's run, not once per run of text.
    static bool reported[kFontFaceCount] = {};
    if (!reported[static_cast<int>(face)]) {
      reported[static_cast<int>(face)] = true;
      Log::Warning(std::string("FontLibrary: font file ") + files.regular +
                   " not found (install fonts-noto-core and fonts-noto-cjk); its text is not drawn");
    }
    return nullptr;
  }
  Source* s = OpenSource(*file + "#" + std::to_string(files.faceIndex), *file, files.faceIndex, files.padded);
  if (s != nullptr) s->syntheticBold = true;  // a bold request without a bold file
  return s;
}

// Not a mere lookup: it opens the regular font if that has not been done, and may log.
bool FontLibrary::HasFace(FontFace face) { return SourceFor(face, false, nullptr) != nullptr; }

// The returned font is shared and keeps its settings only until the next Use of the same source,
// so callers must finish with it before asking for another size, style or script.
void* FontLibrary::Use(Source& source, bool forRender, int px, bool syntheticBold, const char* script) {
  px = std::clamp(px, kMinPixelSize, kMaxPixelSize);
  TTF_Font* font = forRender ? source.render : source.metrics;
  int& size = forRender ? source.renderSize : source.metricsSize;
  if (size != px) {
    TTF_SetFontSize(font, px);
    size = px;
    // With a shared font the resize affected both roles, so both records must follow or a later
    // call would wrongly skip its own resize.
    if (source.metrics == source.render) source.renderSize = source.metricsSize = px;
  }
  // A separate metrics font keeps its style and script, as only the drawing font needs them.
  if (forRender || source.metrics == source.render) {
    const int style = syntheticBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    if (source.renderStyle != style) {
      TTF_SetFontStyle(source.render, style);
      source.renderStyle = style;
    }
    // A null script leaves the previous one set; Metrics relies on this, having no script to give.
    if (script != nullptr && source.renderScript != script) {
      TTF_SetFontScriptName(source.render, script);
      source.renderScript = script;
    }
  }
  return font;
}

FontMetrics FontLibrary::Metrics(FontFace face, int px, bool bold, const Font* custom) {
  px = std::clamp(px, kMinPixelSize, kMaxPixelSize);
  Source* source = SourceFor(face, bold, custom);
  if (source == nullptr) {
    // Without a font, layout still gets plausible values: 20 px gives an ascent of 16 and a
    // descent of 5.
    return FontMetrics{static_cast<int>(std::lround(px * 0.8f)), static_cast<int>(std::lround(px * 0.25f))};
  }
  auto* font = static_cast<TTF_Font*>(Use(*source, false, px, bold && source->syntheticBold, nullptr));
  // SDL_ttf reports the descent as a negative number; it is returned as a positive distance below
  // the baseline.
  return FontMetrics{TTF_FontAscent(font), -TTF_FontDescent(font)};
}

int FontLibrary::MeasureWidth(FontFace face, const char* script, std::string_view utf8, int px, bool bold,
                              const Font* custom) {
  if (utf8.empty()) return 0;
  Source* source = SourceFor(face, bold, custom);
  if (source == nullptr) return EstimateWidth(face, utf8, std::clamp(px, kMinPixelSize, kMaxPixelSize));
  // Measured on the drawing font, with the same style and script as Render uses, so that widths
  // agree with what is drawn.
  auto* font = static_cast<TTF_Font*>(Use(*source, true, px, bold && source->syntheticBold, script));
  int w = 0;
  int h = 0;
  // A string_view need not end in a zero byte, which the C call requires, hence the copy.
  const std::string text(utf8);
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return EstimateWidth(face, utf8, px);
  return w;
}

bool FontLibrary::Render(FontFace face, const char* script, std::string_view utf8, int px, bool bold,
                         RenderedRun& out, const Font* custom) {
  // Cleared first, so a failed call leaves an empty run and not the previous one.
  out = RenderedRun{};
  if (utf8.empty()) return false;
  Source* source = SourceFor(face, bold, custom);
  if (source == nullptr) return false;
  auto* font = static_cast<TTF_Font*>(Use(*source, true, px, bold && source->syntheticBold, script));
  const std::string text(utf8);
  // The colour is of no consequence, as only the alpha channel is kept below.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return false;
  SDL_Surface* argb = surface;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // The first surface is freed whether or not the conversion worked, so the early return below
    // leaks nothing.
    SDL_FreeSurface(surface);
    if (argb == nullptr) return false;
  }
  SDL_LockSurface(argb);
  out.width = argb->w;
  out.height = argb->h;
  // Taken from the drawing font, so for a padded face it includes the extra ascent and exceeds the
  // ascent from Metrics, by about 35 px at 100 px. Placing the bitmap by Metrics' ascent would
  // shift the text down.
  out.baseline = TTF_FontAscent(font);
  out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    // Rows are found by pitch, which counts bytes and can be larger than width times four.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * argb->pitch);
    for (int x = 0; x < out.width; ++x) {
      // In ARGB8888 the alpha is the top byte of each 32-bit pixel, so the shift leaves just the
      // coverage.
      out.alpha[static_cast<std::size_t>(y) * out.width + x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace dm
