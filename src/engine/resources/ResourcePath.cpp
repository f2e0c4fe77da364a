/*
 * Helpers for resource names and files: they check and join paths, fold case, make text printable
 * for logs and read files up to a size limit. Failures come back as false, and nothing is logged
 * here.
 */
#include "engine/resources/ResourcePath.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace dm {

// An empty path or "." succeeds with an empty `out`, meaning the top folder. On false, `out` may
// hold the segments before the bad one.
bool NormaliseResourcePath(std::string_view path, std::string& out) {
  out.clear();
  if (path.find('\0') != std::string_view::npos) return false;
  if (path.find(':') != std::string_view::npos) return false;  // "C:\..." or a URL
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "..") return false;
    if (!segment.empty() && segment != ".") {
      if (!out.empty()) out += '/';
      out += segment;
    }
    start = end + 1;
  }
  return true;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and turning
    // into '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

bool ReadResourceFile(const std::string& file, std::uintmax_t maxBytes, std::string& out, std::string& problem) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    problem = ec.message();
    return false;
  }
  // Checked before the buffer is sized, so an oversized file costs no memory.
  if (size > maxBytes) {
    problem = "larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problem = "cannot be opened";
    return false;
  }
  out.resize(static_cast<size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(size));
  out.resize(static_cast<size_t>(in.gcount()));  // a file that shrank meanwhile
  if (in.bad()) {
    problem = "read error";
    return false;
  }
  return true;
}

}  // namespace dm
