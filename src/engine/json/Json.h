#pragma once
// The JSON document type of the game's records and data files, a parser that never throws,
// and the compact dump every record file uses.
//
// Number handling, decided once for every file the game reads or writes:
// - integers keep all 64 bits (tick counts such as 638,000,000,000,000,000 survive);
// - non-integers are 32-bit floats, parsed straight to float and written by DumpJson in
//   their shortest round-trip form (1.0471976, 0.1); whole values keep a decimal point (1.0,
//   100.0, 16777216.0), very large and tiny ones use an exponent (1e+20, 1e-07);
// - a number beyond the float range (1e40) makes the whole text unreadable;
// - NaN and infinity have no JSON form: JsonWriter writes them as 0 and reports a warning.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace dm {

// Keeps member order and holds non-integers as 32-bit floats (see DumpJson for their text).
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

inline constexpr std::size_t kJsonMaxDepth = 64;
inline constexpr std::size_t kJsonDefaultMaxBytes = 16u << 20;

// Parses without throwing; on failure returns false, leaves `out` as it was and sets *error
// (if given) to a readable message. Rejects texts over maxBytes (default 16 MiB), nesting
// deeper than 64 and NUL bytes (which the parser would otherwise take as the end of the text).
bool ParseJson(std::string_view text, Json& out, std::string* error = nullptr,
               std::size_t maxBytes = kJsonDefaultMaxBytes);

// Compact text (no spaces or line breaks, no trailing newline), the form of every file the
// game writes. The same as Json::dump() except that floats get the truly shortest digits, and
// invalid UTF-8 in strings is written as U+FFFD instead of throwing.
std::string DumpJson(const Json& value);

// The same two for the plain documents of the platform layer (settings, preferences, the local
// play-services store): the same size, depth and NUL checks before nlohmann's own parse, and
// a dump that writes invalid UTF-8 as U+FFFD instead of throwing. An indent of -1 is compact.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string* error = nullptr,
               std::size_t maxBytes = kJsonDefaultMaxBytes);
std::string DumpJson(const nlohmann::json& value, int indent = -1);

// Where the serializer reports values it had to change while writing (a NaN or infinite
// float written as 0). The runtime cannot depend on the game log from here, so the default
// prints to stderr; start-up points it at the log. nullptr restores the default.
using JsonWarningSink = void (*)(std::string_view line);
void SetJsonWarningSink(JsonWarningSink sink);
void ReportJsonWarning(std::string_view line);

}  // namespace dm
