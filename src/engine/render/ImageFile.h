#pragma once
// PNG reading and writing (stb). Pixels are RGBA8, top row first, as in the file.
#include <cstdint>
#include <string>
#include <vector>

namespace dm {

struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first

  bool empty() const { return width <= 0 || height <= 0; }
};

// Turns a bottom-row-first buffer (what GL reads back) into top-row-first, or back.
void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height);

// An unreadable or missing file gives a log line and an empty image.
ImageData ReadPng(const std::string& path);
ImageData DecodePng(const std::uint8_t* bytes, std::size_t size, const std::string& nameForLog);
// The size of a PNG file without decoding it: its chunks are walked (signature, IHDR
// first, every chunk inside the file, IEND last), so a cut or garbled file is refused
// here, before anyone relies on it. False (and a log line) when it is not a whole PNG.
bool ReadPngSize(const std::string& path, int& width, int& height);
// False (and a log line) when the image is malformed or the file cannot be written.
bool WritePng(const std::string& path, const ImageData& image);

}  // namespace dm
