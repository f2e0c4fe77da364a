#pragma once
// The host's texts to the game: a message number in decimal, then fields each after a "|"
// (split at every "|", empty fields kept). Four forms: the number alone; the number and
// one integer; the number and any texts; the number and any bytes (0 to 255).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::game {

struct BridgeMessage {
  int type = 0;
  int intData = 0;
  std::optional<std::vector<std::string>> strData;
  std::optional<std::vector<std::uint8_t>> byteData;
};

class BridgeText {
 public:
  // A host text with more fields than this is refused: no message needs nearly as many.
  static constexpr std::size_t kMaxFields = 4096;

  // The message, or nothing with the reason in `error`.
  static std::optional<BridgeMessage> ParseType(std::string_view text, std::string& error);
  static std::optional<BridgeMessage> ParseInt(std::string_view text, std::string& error);
  static std::optional<BridgeMessage> ParseString(std::string_view text, std::string& error);
  static std::optional<BridgeMessage> ParseByteArray(std::string_view text, std::string& error);

  // Every field between "|" separators, empty ones kept ("a||b" -> a, "", b).
  static std::vector<std::string_view> Split(std::string_view text);
  // A whole decimal 32-bit integer: an optional "-" and digits, nothing else.
  static std::optional<int> ToInt(std::string_view text);
};

}  // namespace dm::game
