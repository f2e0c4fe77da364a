#pragma once
// Where analytics events go. A phone build hands them to its analytics SDK; the desktop
// build appends each event as one JSON line to "analytics.jsonl" in the data folder:
//   {"name":"StageEnter","params":{"StageNo":"12"},"time":"2026-12-23T00:40:00Z"}
// Parameters keep their order; values are always texts.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dm {

using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;

  // The sink of this run (the JSON-lines file unless a platform installed another).
  static AnalyticsSink& Current();
  // Installs another sink; null goes back to the JSON-lines file.
  static void SetCurrent(std::unique_ptr<AnalyticsSink> sink);
};

// The desktop sink: one line per event, appended and flushed at once.
class JsonLinesAnalyticsSink : public AnalyticsSink {
 public:
  // Names and values longer than this are cut, so a runaway text cannot bloat the file.
  static constexpr std::size_t kMaxTextBytes = 1024;
  static constexpr std::size_t kMaxParams = 64;

  // Empty path: "analytics.jsonl" in the data folder, looked up at each event.
  explicit JsonLinesAnalyticsSink(std::string path = "");
  void LogEvent(const std::string& name, const AnalyticsParams& params) override;

  // The line an event becomes (without the newline); `time` is an ISO-8601 UTC text.
  static std::string FormatLine(const std::string& name, const AnalyticsParams& params, const std::string& time);
  std::string FilePath() const;

 private:
  std::string path_;
};

}  // namespace dm
