#include "engine/core/TextCut.h"

namespace dm {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The number of bytes a sequence starting with `lead` claims (1 for stray bytes).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string CutUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // Step back over continuation bytes to the lead byte of the character at the cut.
  std::size_t start = maxBytes;
  std::size_t back = 0;
  while (start > 0 && back < 3 && IsContinuation(static_cast<unsigned char>(text[start]))) {
    --start;
    ++back;
  }
  const unsigned char lead = static_cast<unsigned char>(text[start]);
  // Keep that character only when it ends at or before the cut (it never does when the cut
  // was inside it); a stray continuation run is left as single bytes.
  std::size_t end = maxBytes;
  if (back > 0 && !IsContinuation(lead) && start + SequenceLength(lead) > maxBytes) end = start;
  return std::string(text.substr(0, end));
}

}  // namespace dm
