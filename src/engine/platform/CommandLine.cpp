/*
 * Turns arguments into checked values by looking each one up in the option table. Parse splits a
 * name from its value, CheckValue tests the value against the option's kind, and only then is it
 * stored as text. The first problem ends parsing and returns a fresh result holding just the
 * message. The typed getters convert the stored text again on each call, and HelpText prints the
 * same table.
 */
#include "engine/platform/CommandLine.h"

#include <algorithm>
#include <charconv>

namespace dm {
namespace {

// from_chars skips no spaces and stops at the first character it cannot use, so comparing ptr with
// end is what rejects "12x". `out` may already hold 12 by then, so callers must go by the return
// value.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Checks a value against its option; returns the message for the player when it is bad.
std::string CheckValue(const OptionSpec& spec, const std::string& value) {
  // An empty string means the value is good; Parse treats any other result as the error message.
  switch (spec.kind) {
    case OptionKind::Int: {
      std::int64_t number = 0;
      if (!ParseWhole(value, number) || number < spec.minValue || number > spec.maxValue) {
        return spec.name + ": \"" + value + "\" is not a whole number from " + std::to_string(spec.minValue) +
               " to " + std::to_string(spec.maxValue);
      }
      return "";
    }
    case OptionKind::UInt64: {
      std::uint64_t number = 0;
      if (!ParseWhole(value, number)) {
        return spec.name + ": \"" + value + "\" is not a whole number from 0 to 18446744073709551615";
      }
      return "";
    }
    case OptionKind::Text:
      return value.empty() ? spec.name + " needs a non-empty " + spec.valueName : "";
    case OptionKind::KeyValue: {
      const size_t eq = value.find('=');
      // Position 0 means an empty key, so "=x" is refused while "a=" passes with an empty value.
      if (eq == std::string::npos || eq == 0) {
        return spec.name + ": \"" + value + "\" is not of the form key=value";
      }
      return "";
    }
    case OptionKind::Flag: return "";
  }
  return "";
}

ParsedOptions Failure(std::string message) {
  ParsedOptions out;
  out.ok = false;
  out.error = std::move(message);
  return out;
}

}  // namespace

bool ParsedOptions::Has(const std::string& name) const { return values.count(name) > 0; }

std::string ParsedOptions::Text(const std::string& name, const std::string& fallback) const {
  const auto it = values.find(name);
  return it == values.end() || it->second.empty() ? fallback : it->second.back();
}

// An absent option or a flag yields empty text, which ParseWhole refuses, so the fallback is
// returned. The option's range is not tested again here, since Parse has done that before storing.
std::int64_t ParsedOptions::Int(const std::string& name, std::int64_t fallback) const {
  std::int64_t number = fallback;
  if (!ParseWhole(Text(name), number)) return fallback;
  return number;
}

std::uint64_t ParsedOptions::UInt64(const std::string& name, std::uint64_t fallback) const {
  std::uint64_t number = fallback;
  if (!ParseWhole(Text(name), number)) return fallback;
  return number;
}

std::vector<std::string> ParsedOptions::All(const std::string& name) const {
  const auto it = values.find(name);
  return it == values.end() ? std::vector<std::string>{} : it->second;
}

CommandLine::CommandLine(std::vector<OptionSpec> options) : options_(std::move(options)) {}

// The first entry with the name wins. The pointer refers into options_, so it is valid only as
// long as this CommandLine is.
const OptionSpec* CommandLine::Find(std::string_view name) const {
  for (const OptionSpec& spec : options_) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

ParsedOptions CommandLine::Parse(int argc, const char* const* argv) const {
  std::vector<std::string> arguments;
  // Index 0 is the program's name. A null entry becomes an empty argument, so the other overload
  // never sees a null.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  return Parse(arguments);
}

ParsedOptions CommandLine::Parse(const std::vector<std::string>& arguments) const {
  ParsedOptions out;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Parsing goes on after a help request, so a bad argument further along still gives ok ==
    // false.
    if (argument == "--help" || argument == "-h") {
      out.helpRequested = true;
      continue;
    }
    // The shortest option is two dashes and one character, so a bare "--" is refused as well.
    if (argument.size() < 3 || argument.compare(0, 2, "--") != 0) {
      return Failure("unexpected argument \"" + argument + "\"");
    }
    const size_t eq = argument.find('=');
    // Without "=", eq is npos and substr takes the whole argument. "--frames=60" gives the name
    // "--frames".
    const std::string name = argument.substr(0, eq);
    const OptionSpec* spec = Find(name);
    if (spec == nullptr) return Failure("unknown option " + name);

    std::string value;
    if (spec->kind == OptionKind::Flag) {
      if (eq != std::string::npos) return Failure(name + " takes no value");
    } else if (eq != std::string::npos) {
      // Only the first "=" separates name from value, so "--set=a=b" passes on "a=b" whole, as a
      // KeyValue option needs.
      value = argument.substr(eq + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument is used up even when it begins with a dash, which lets "-5" be given as
      // a number.
      value = arguments[++i];
    } else {
      return Failure(name + " needs a value (" + spec->valueName + ")");
    }
    const std::string problem = CheckValue(*spec, value);
    if (!problem.empty()) return Failure(problem);
    // A flag stores its empty string too, since Has looks only for the presence of the name.
    out.values[name].push_back(value);
  }
  return out;
}

std::string CommandLine::HelpText(std::string_view program, std::string_view summary) const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const OptionSpec& spec : options_) {
    std::string left = spec.name;
    if (spec.kind != OptionKind::Flag) left += " " + spec.valueName;
    rows.emplace_back(std::move(left), spec.help);
  }
  rows.emplace_back("-h, --help", "show this help and exit");
  size_t width = 0;
  // The widest left column must be known before a row is printed. With a width of 14, a
  // 10-character entry gets 14 - 10 + 2 = 6 spaces, and the widest gets 2.
  for (const auto& row : rows) width = std::max(width, row.first.size());

  std::string text = "Usage: " + std::string(program) + " [options]\n";
  if (!summary.empty()) text += std::string(summary) + "\n";
  text += "\nOptions:\n";
  for (const auto& [left, help] : rows) {
    text += "  " + left + std::string(width - left.size() + 2, ' ') + help + "\n";
  }
  return text;
}

}  // namespace dm
