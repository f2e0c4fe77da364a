#include "engine/json/Json.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>

namespace dm {
namespace {

void PrintWarningToStderr(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::atomic<JsonWarningSink> gWarningSink{&PrintWarningToStderr};

void SetError(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
}

// Checks what the parser itself does not: nesting depth (so a hostile file cannot make
// every later walk over the tree deep) and NUL bytes (the parser stops at one and would
// accept whatever garbage follows). Brackets inside strings do not count.
bool CheckStructure(std::string_view text, std::string* error) {
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') {
      SetError(error, "JSON text has a NUL byte at offset " + std::to_string(i));
      return false;
    }
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kJsonMaxDepth) {
        SetError(error, "JSON text nests deeper than " + std::to_string(kJsonMaxDepth) +
                            " levels (at offset " + std::to_string(i) + ")");
        return false;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

// "[json.exception.parse_error.101] parse error at ..." reads better without the tag.
std::string WithoutExceptionTag(const char* what) {
  std::string message(what);
  if (!message.empty() && message.front() == '[') {
    const std::size_t end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

// Strings that need no escaping (printable ASCII without quote or backslash, as every field
// name is) are copied as they are; everything else goes through nlohmann's own escaping,
// which also replaces invalid UTF-8.
bool IsPlainAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
  }
  return true;
}

void AppendString(const std::string& value, std::string& text) {
  if (IsPlainAscii(value)) {
    text += '"';
    text += value;
    text += '"';
  } else {
    text += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

template <class Integer>
void AppendInteger(Integer value, std::string& text) {
  std::array<char, 24> digits{};
  const std::to_chars_result result =
      std::to_chars(digits.data(), digits.data() + digits.size(), value);
  text.append(digits.data(), result.ptr);
}

// std::to_chars gives the truly shortest digits that read back to the same float; the Grisu2
// dump inside nlohmann is one digit longer for a few values in a million (1.1470001e+09 for
// 1.147e+09). Whole values keep a ".0" so they read back as floats, as nlohmann writes them.
void AppendFloat(float value, std::string& text) {
  if (!std::isfinite(value)) {
    text += "null";  // as Json::dump; JsonWriter never leaves such a value in a record
    return;
  }
  std::array<char, 32> digits{};
  const std::to_chars_result result =
      std::to_chars(digits.data(), digits.data() + digits.size(), value);
  const std::string_view written(digits.data(),
                                 static_cast<std::size_t>(result.ptr - digits.data()));
  text += written;
  if (written.find_first_of(".e") == std::string_view::npos) text += ".0";
}

void AppendJson(const Json& value, std::string& text) {
  switch (value.type()) {
    case Json::value_t::object: {
      text += '{';
      bool first = true;
      for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
        if (!first) text += ',';
        first = false;
        AppendString(key, text);
        text += ':';
        AppendJson(member, text);
      }
      text += '}';
      break;
    }
    case Json::value_t::array: {
      text += '[';
      bool first = true;
      for (const Json& element : value.get_ref<const Json::array_t&>()) {
        if (!first) text += ',';
        first = false;
        AppendJson(element, text);
      }
      text += ']';
      break;
    }
    case Json::value_t::string: AppendString(value.get_ref<const std::string&>(), text); break;
    case Json::value_t::number_float: AppendFloat(value.get<float>(), text); break;
    case Json::value_t::number_integer: AppendInteger(value.get<std::int64_t>(), text); break;
    case Json::value_t::number_unsigned: AppendInteger(value.get<std::uint64_t>(), text); break;
    case Json::value_t::boolean: text += value.get<bool>() ? "true" : "false"; break;
    case Json::value_t::null: text += "null"; break;
    default: text += value.dump(-1, ' ', false, Json::error_handler_t::replace); break;
  }
}

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string* error, std::size_t maxBytes) {
  if (text.size() > maxBytes) {
    SetError(error, "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                        std::to_string(maxBytes) + " bytes");
    return false;
  }
  if (!CheckStructure(text, error)) return false;
  try {
    Json parsed = Json::parse(text.begin(), text.end());
    out = std::move(parsed);
    return true;
  } catch (const std::exception& e) {
    SetError(error, WithoutExceptionTag(e.what()));
    return false;
  }
}

bool ParseJson(std::string_view text, nlohmann::json& out, std::string* error, std::size_t maxBytes) {
  if (text.size() > maxBytes) {
    SetError(error, "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                        std::to_string(maxBytes) + " bytes");
    return false;
  }
  if (!CheckStructure(text, error)) return false;
  nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    SetError(error, "not valid JSON");
    return false;
  }
  out = std::move(parsed);
  return true;
}

std::string DumpJson(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string DumpJson(const Json& value) {
  std::string text;
  AppendJson(value, text);
  return text;
}

void SetJsonWarningSink(JsonWarningSink sink) {
  gWarningSink.store(sink != nullptr ? sink : &PrintWarningToStderr);
}

void ReportJsonWarning(std::string_view line) { gWarningSink.load()(line); }

}  // namespace dm
