#pragma once
// The command line as a table of options, each with its help text, so that an option is
// one line to add. Options are written "--name value" or "--name=value"; "--help" and "-h"
// are always there. Parsing never throws: a bad command line gives ok == false and a
// message meant for the player.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

enum class OptionKind {
  Flag,      // no value
  Int,       // a whole number within [minValue, maxValue]
  UInt64,    // a whole number from 0 to 2^64-1 (seeds)
  Text,      // any non-empty text (files, folders)
  KeyValue,  // "key=value" with a non-empty key; may be given many times
};

struct OptionSpec {
  std::string name;       // with the dashes: "--frames"
  OptionKind kind = OptionKind::Flag;
  std::string valueName;  // shown in the help: "N", "DIR", "key=value"
  std::string help;
  std::int64_t minValue = 0;
  std::int64_t maxValue = INT32_MAX;
};

struct ParsedOptions {
  bool ok = true;
  bool helpRequested = false;
  std::string error;  // why ok is false
  // Every value given, by option name, in the order given (a flag has one empty value).
  std::map<std::string, std::vector<std::string>> values;

  bool Has(const std::string& name) const;
  // The last value given, or the fallback when the option is absent.
  std::string Text(const std::string& name, const std::string& fallback = "") const;
  std::int64_t Int(const std::string& name, std::int64_t fallback = 0) const;
  std::uint64_t UInt64(const std::string& name, std::uint64_t fallback = 0) const;
  std::vector<std::string> All(const std::string& name) const;
};

class CommandLine {
 public:
  explicit CommandLine(std::vector<OptionSpec> options);

  ParsedOptions Parse(int argc, const char* const* argv) const;
  // The arguments after the program's name.
  ParsedOptions Parse(const std::vector<std::string>& arguments) const;

  // "Usage: <program> [options]", the summary, then one line per option.
  std::string HelpText(std::string_view program, std::string_view summary) const;

  const std::vector<OptionSpec>& options() const { return options_; }

 private:
  const OptionSpec* Find(std::string_view name) const;
  std::vector<OptionSpec> options_;
};

}  // namespace dm
