#pragma once
// Resource path handling shared by the store and its loaders. A resource path is
// relative to an asset root, uses '/' and names no extension: "Json/mapData/7".
#include <cstdint>
#include <string>
#include <string_view>

namespace dm {

// Splits `path` into clean segments joined by '/' ("a//b/./c/" -> "a/b/c"; '\' counts as
// '/'). Returns false for anything that could reach outside the roots: "..", an absolute
// path, a drive letter or NUL.
bool NormaliseResourcePath(std::string_view path, std::string& out);

// ASCII lower case: the key of the case-insensitive index.
std::string ToLowerAscii(std::string_view text);

// `text` with control bytes shown as '?', safe to put in a log line.
std::string Printable(std::string_view text);

// Reads a whole file of at most `maxBytes`; on failure says why in `problem`.
bool ReadResourceFile(const std::string& file, std::uintmax_t maxBytes, std::string& out, std::string& problem);

}  // namespace dm
