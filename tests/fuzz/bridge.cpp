// The host's texts to the game and the reward server's answers: every form of message parses
// or is refused without harm, within the field limit; a reward answer is a whole 32-bit
// decimal or nothing.
#include <charconv>

#include "game/platform/BridgeText.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using dm::game::BridgeText;
  const std::string_view text = dm::fuzz::AsText(data, size);
  std::string error;
  (void)BridgeText::ParseType(text, error);
  (void)BridgeText::ParseInt(text, error);
  if (const auto message = BridgeText::ParseString(text, error); message && message->strData) {
    dm::fuzz::Require(message->strData->size() <= BridgeText::kMaxFields, "fields within the limit");
  }
  if (const auto message = BridgeText::ParseByteArray(text, error); message && message->byteData) {
    dm::fuzz::Require(message->byteData->size() <= BridgeText::kMaxFields, "bytes within the limit");
  }
  if (const auto number = BridgeText::ToInt(text)) {
    int expected = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
    dm::fuzz::Require(ec == std::errc() && end == text.data() + text.size() && expected == *number,
                      "a reward answer is exactly one decimal integer");
  }
  return 0;
}
