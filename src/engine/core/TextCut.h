#pragma once
// Shortening texts that came from outside (settings, host messages, network answers) for
// storage or for a log line. A cut always falls on a UTF-8 character boundary, so the shortened
// text stays valid wherever the whole one was: a save writer that refuses broken UTF-8 never
// sees a character cut in half.
#include <cstddef>
#include <string>
#include <string_view>

namespace dm {

// The longest prefix of `text` of at most maxBytes bytes that does not end inside a UTF-8
// sequence. Bytes that are not UTF-8 at all are treated as single characters.
std::string CutUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace dm
