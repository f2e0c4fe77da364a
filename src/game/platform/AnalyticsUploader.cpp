#include "game/platform/AnalyticsUploader.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "game/progress/MainManager.h"

namespace dm::game {

namespace {

bool g_inFlight = false;
bool g_reportedFailure = false;

std::string ServerBase() {
  std::string base = Settings::Get().GetString("servicesServer");
  while (!base.empty() && (base.back() == '/' || base.back() == ' ')) base.pop_back();
  while (!base.empty() && base.front() == ' ') base.erase(0, 1);
  if (!base.empty() && base.find("://") == std::string::npos) base = "http://" + base;
  return base;
}

bool IsInstallId(const std::string& text) {
  if (text.size() != 12) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

std::size_t SentBytes() {
  const std::string text = Preferences::GetString(AnalyticsUploader::kSentKey, "0");
  std::size_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

}  // namespace

bool AnalyticsUploader::busy() { return g_inFlight; }

std::string AnalyticsUploader::NextBatch(const std::string& text, std::size_t offset, std::size_t maxBytes,
                                         std::size_t& skipped) {
  skipped = 0;
  std::size_t end = offset;
  while (end < text.size()) {
    const std::size_t newline = text.find('\n', end);
    if (newline == std::string::npos) break;  // a line still being written
    const std::size_t lineEnd = newline + 1;
    if (lineEnd - end > maxBytes) {
      if (end == offset) {
        skipped = lineEnd - offset;
        return "";
      }
      break;
    }
    if (lineEnd - offset > maxBytes) break;
    end = lineEnd;
  }
  return text.substr(offset, end - offset);
}

void AnalyticsUploader::Kick() {
  if (g_inFlight) return;
  const std::string base = ServerBase();
  if (base.empty()) return;
  auto* sink = dynamic_cast<JsonLinesAnalyticsSink*>(&AnalyticsSink::Current());
  if (sink == nullptr || !MainManager::Exists()) return;
  const std::string uuid = MainManager::Instance()->uuid;
  if (!IsInstallId(uuid)) return;

  std::ifstream in(sink->FilePath(), std::ios::binary);
  if (!in) return;
  std::stringstream content;
  content << in.rdbuf();
  const std::string text = content.str();
  std::size_t offset = SentBytes();
  if (offset > text.size()) offset = 0;  // the file was started again
  std::size_t skipped = 0;
  std::string batch = NextBatch(text, offset, kBatchBytes, skipped);
  if (skipped > 0) {
    Log::Warning("Analytics: a line of " + std::to_string(skipped) + " bytes is too long to send; skipped");
    Preferences::SetString(kSentKey, std::to_string(offset + skipped));
    Preferences::Save();
    batch = NextBatch(text, offset + skipped, kBatchBytes, skipped);
    offset = SentBytes();
  }
  if (batch.empty()) return;

  g_inFlight = true;
  const std::size_t sentTo = offset + batch.size();
  Http::PostAsync(base + "/analytics?uuid=" + uuid, std::move(batch), "application/x-ndjson", kTimeoutSeconds,
                  [sentTo](const HttpResponse& response) {
                    g_inFlight = false;
                    if (!response.ok) {
                      if (!g_reportedFailure) Log::Info("Analytics: the services server did not take the events (" +
                                                        response.error + "); they are sent again later");
                      g_reportedFailure = true;
                      return;
                    }
                    g_reportedFailure = false;
                    Preferences::SetString(kSentKey, std::to_string(sentTo));
                    Preferences::Save();
                    Kick();  // the rest, if the file has more
                  });
}

}  // namespace dm::game
