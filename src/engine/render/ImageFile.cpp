/*
 * Moves RGBA8 pictures between PNG data and memory with stb, and can check a PNG file's structure
 * without decoding its pixels. ReadPng loads the whole file and hands it to DecodePng, which reads
 * the header before it lets stb allocate pixels. ReadPngSize walks the chunks itself and asks stb
 * only for the dimensions. Failures are logged and come back as an empty image or false, except in
 * FlipRows, which leaves a mismatched buffer alone without a word.
 */
#include "engine/render/ImageFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace dm {
namespace {
// Guards against absurd headers: a phone-sized game never needs more than this.
constexpr int kMaxSide = 16384;
}  // namespace

ImageData DecodePng(const std::uint8_t* bytes, std::size_t size, const std::string& nameForLog) {
  ImageData image;
  // stb takes the length as an int, so a larger buffer is refused before the casts below could cut
  // it short.
  if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    Log::Error("ImageData " + nameForLog + ": no data");
    return image;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  // Only the header is parsed here, so a picture with a side above kMaxSide is turned away before
  // memory is set aside for its pixels.
  if (stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) == 0 || w <= 0 || h <= 0 ||
      w > kMaxSide || h > kMaxSide) {
    Log::Error("ImageData " + nameForLog + ": not a readable image (" + (stbi_failure_reason() ? stbi_failure_reason() : "bad size") + ")");
    return image;
  }
  // The last argument asks for four channels whatever the file holds, which is why the copy below
  // counts w * h * 4 bytes; channels still reports the file's own number.
  stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
  if (pixels == nullptr) {
    Log::Error("ImageData " + nameForLog + ": cannot decode (" + (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")");
    return image;
  }
  image.width = w;
  image.height = h;
  // The pixels are copied into the vector, so stb's buffer can be freed straight after.
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return image;
}

ImageData ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("ImageData " + path + ": cannot open the file");
    return {};
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodePng(bytes.data(), bytes.size(), path);
}

bool ReadPngSize(const std::string& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("ImageData " + path + ": cannot open the file");
    return false;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto fail = [&](const char* why) {
    Log::Error("ImageData " + path + ": not a readable image (" + why + ")");
    return false;
  };
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return fail("no PNG signature");
  std::size_t at = 8;
  bool first = true;
  bool ended = false;
  while (!ended) {
    // A chunk takes at least 12 bytes: 4 of length, 4 of type and 4 of checksum. The offset never
    // passes the end of the data, so the subtraction cannot wrap round.
    if (bytes.size() - at < 12) return fail("cut short");
    // PNG stores the length big-endian and it counts the chunk's data only, not the 12 bytes
    // around it.
    const std::size_t length = (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
                               (std::size_t{bytes[at + 2]} << 8) | std::size_t{bytes[at + 3]};
    const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
    // Compares against what is left instead of adding to the offset, so a huge length cannot
    // overflow the sum.
    if (length > bytes.size() - at - 12) return fail("cut short");
    if (first && type != "IHDR") return fail("no header");
    first = false;
    ended = type == "IEND";
    // Steps to the next chunk. With the usual 13-byte IHDR at offset 8, the next one starts at 8 +
    // 12 + 13 = 33.
    at += 12 + length;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  // After the loop the offset is the end of IEND, so bytes that follow it in the file are not
  // passed on. The caller's width and height are written only once this check has passed.
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(at), &w, &h, &channels) == 0 || w <= 0 || h <= 0 ||
      w > kMaxSide || h > kMaxSide) {
    return fail("bad size");
  }
  width = w;
  height = h;
  return true;
}

// Swaps rows in place from both ends towards the middle. With height 5, rows 0 and 4 and rows 1
// and 3 change places and row 2 stays. The size check keeps the iterators inside the buffer.
void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y) {
    auto top = rgba.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
    auto bottom = rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * rowBytes);
    std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(rowBytes), bottom);
  }
}

bool WritePng(const std::string& path, const ImageData& image) {
  if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    Log::Error("ImageData " + path + ": nothing to write (size " + std::to_string(image.width) + " x " +
               std::to_string(image.height) + ", " + std::to_string(image.rgba.size()) + " bytes)");
    return false;
  }
  // The flip flag is global to stb's writer, so it is set before each write; rows then go out in
  // the order ImageData keeps them, top first.
  stbi_flip_vertically_on_write(0);
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
    Log::Error("ImageData " + path + ": cannot write the file");
    return false;
  }
  return true;
}

}  // namespace dm
