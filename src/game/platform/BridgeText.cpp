/*
 * Turns the host's "|"-separated texts into BridgeMessage values. Each Parse method first runs the
 * shared Head step, which splits the text and reads the message number, and then applies its own
 * rule to the remaining fields. On failure they return nothing and fill the error text; on success
 * the error is left untouched. The split fields are views into the caller's text, so that text
 * must outlive the parsing, while the finished message holds its own copies.
 */
#include "game/platform/BridgeText.h"
#include "engine/core/TextCut.h"

#include <charconv>

namespace dm::game {
namespace {

std::string Quote(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string shown = CutUtf8(text, kShown);
  // The dots appear only when something was cut, so a text of exactly 40 bytes is shown whole.
  if (text.size() > kShown) shown += "...";
  return "\"" + shown + "\"";
}

// Splits and reads the leading number; fills `fields` with what follows it.
std::optional<BridgeMessage> Head(std::string_view text, std::vector<std::string_view>& fields, std::string& error) {
  fields = BridgeText::Split(text);
  // The extra one is the message number: 4097 pieces pass, and 4098 are refused as 4097 fields.
  if (fields.size() > BridgeText::kMaxFields + 1) {
    error = "too many fields (" + std::to_string(fields.size() - 1) + ")";
    return std::nullopt;
  }
  // front() is valid even for an empty text, because Split returns at least one piece.
  const std::optional<int> type = BridgeText::ToInt(fields.front());
  if (!type) {
    error = "message number " + Quote(fields.front()) + " is not a decimal integer";
    return std::nullopt;
  }
  BridgeMessage message;
  message.type = *type;
  fields.erase(fields.begin());
  return message;
}

}  // namespace

std::vector<std::string_view> BridgeText::Split(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) {
      // The last piece is added even when empty, so "5|" gives "5" and "".
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
}

std::optional<int> BridgeText::ToInt(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Both tests are needed: "12a" converts but stops before the end, and 2147483648 is out of
  // range. A leading "+" or space is refused too.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<BridgeMessage> BridgeText::ParseType(std::string_view text, std::string& error) {
  std::vector<std::string_view> fields;
  std::optional<BridgeMessage> message = Head(text, fields, error);
  // A null message already carries its error from Head. "7|" is refused, since its empty field
  // counts.
  if (message && !fields.empty()) {
    error = "a bare message number was expected, got " + Quote(text);
    return std::nullopt;
  }
  return message;
}

std::optional<BridgeMessage> BridgeText::ParseInt(std::string_view text, std::string& error) {
  std::vector<std::string_view> fields;
  std::optional<BridgeMessage> message = Head(text, fields, error);
  if (!message) return std::nullopt;
  // "7|" passes this test with one empty field and then fails in ToInt.
  if (fields.size() != 1) {
    error = "one number field was expected, got " + std::to_string(fields.size());
    return std::nullopt;
  }
  const std::optional<int> value = ToInt(fields.front());
  if (!value) {
    error = "number field " + Quote(fields.front()) + " is not a decimal 32-bit integer";
    return std::nullopt;
  }
  message->intData = *value;
  return message;
}

std::optional<BridgeMessage> BridgeText::ParseString(std::string_view text, std::string& error) {
  std::vector<std::string_view> fields;
  std::optional<BridgeMessage> message = Head(text, fields, error);
  if (!message) return std::nullopt;
  // The list is set even without fields, so a bare "7" gives an empty list and not a missing one.
  message->strData.emplace(fields.begin(), fields.end());
  return message;
}

std::optional<BridgeMessage> BridgeText::ParseByteArray(std::string_view text, std::string& error) {
  std::vector<std::string_view> fields;
  std::optional<BridgeMessage> message = Head(text, fields, error);
  if (!message) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(fields.size());
  for (const std::string_view field : fields) {
    const std::optional<int> value = ToInt(field);
    // One bad field refuses the whole message: "9|0|255" gives the bytes 0 and 255, while
    // "9|0|256" gives nothing. The range test comes before the cast, which would turn 256 into 0.
    if (!value || *value < 0 || *value > 255) {
      error = "byte field " + Quote(field) + " is not a decimal number from 0 to 255";
      return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(*value));
  }
  message->byteData = std::move(bytes);
  return message;
}

}  // namespace dm::game
