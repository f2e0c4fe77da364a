/*
 * Turns each analytics event into one JSON line and appends it to a file. LogEvent() resolves the
 * path, opens the file for that event alone, and writes what FormatLine() builds from the cut
 * texts and the current UTC time. Current() hands out the installed sink, making the JSON-lines
 * one when there is none.
 */
#include "engine/services/AnalyticsSink.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/core/TextCut.h"

namespace dm {
namespace {

std::unique_ptr<AnalyticsSink>& Slot() {
  static std::unique_ptr<AnalyticsSink> sink;
  return sink;
}

std::string NowIsoUtc() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string Cut(const std::string& text) {
  if (text.size() <= JsonLinesAnalyticsSink::kMaxTextBytes) return text;
  return CutUtf8(text, JsonLinesAnalyticsSink::kMaxTextBytes);
}

}  // namespace

AnalyticsSink& AnalyticsSink::Current() {
  std::unique_ptr<AnalyticsSink>& sink = Slot();
  if (!sink) sink = std::make_unique<JsonLinesAnalyticsSink>();
  return *sink;
}

// Destroys the previous sink, so a reference taken from Current() earlier must not be used
// afterwards.
void AnalyticsSink::SetCurrent(std::unique_ptr<AnalyticsSink> sink) { Slot() = std::move(sink); }

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::string path) : path_(std::move(path)) {}

std::string JsonLinesAnalyticsSink::FilePath() const {
  return path_.empty() ? DataFolder::File("analytics.jsonl") : path_;
}

std::string JsonLinesAnalyticsSink::FormatLine(const std::string& name, const AnalyticsParams& params,
                                               const std::string& time) {
  nlohmann::ordered_json line;
  line["name"] = Cut(name);
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  std::size_t count = 0;
  for (const auto& [key, value] : params) {
    // The 65th pair ends the loop. Repeated keys count too, and the later value replaces the
    // earlier one in its place; keys that become equal by the cut merge the same way.
    if (++count > kMaxParams) break;
    values[Cut(key)] = Cut(value);
  }
  line["params"] = std::move(values);
  line["time"] = time;
  // Replace invalid UTF-8 instead of throwing: texts may come from anywhere.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalyticsSink::LogEvent(const std::string& name, const AnalyticsParams& params) {
  // Only the default path gets its folder made here; a given path needs an existing one, or the
  // open fails and the event is dropped.
  if (path_.empty()) DataFolder::Ensure();
  const std::string file = FilePath();
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) {
    Log::Warning("Analytics: cannot append to " + file + "; event " + name + " dropped");
    return;
  }
  out << FormatLine(name, params, NowIsoUtc()) << '\n';
  out.flush();
}

}  // namespace dm
