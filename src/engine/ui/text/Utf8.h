#pragma once
// UTF-8 to code points and back. Malformed bytes become U+FFFD one byte at a time, so any
// text from a file can be laid out.
#include <string>
#include <string_view>

namespace dm {

std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);
std::string EncodeUtf8(std::u32string_view codepoints);

}  // namespace dm
