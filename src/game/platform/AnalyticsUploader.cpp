/*
 * Reads unsent lines from the JSON-lines analytics file and posts them one batch at a time, moving
 * a saved byte offset as the server answers. Kick is the centre: it picks a batch with NextBatch,
 * and the reply callback either advances the offset, shrinks the line limit or starts a pause,
 * then in several cases calls Kick again. In-flight flag, pause and line limit are file-level
 * globals that last only for the process, while the offset lives in the preferences. No timer runs
 * here, so after a pause something must call Kick again.
 */
#include "game/platform/AnalyticsUploader.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "game/progress/MainManager.h"

namespace dm::game {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFirstPauseSeconds = 30;
constexpr int kLongestPauseSeconds = 3600;

// Stays true from the post until its reply, so two batches never cover the same offset. Reset
// leaves it alone, because a request may still be on its way.
bool g_inFlight = false;
bool g_reportedFailure = false;
Clock::time_point g_notBefore{};
int g_pauseSeconds = 0;
// Never falls below 1, so an empty batch cannot be caused by the limit. A successful post or Reset
// puts it back to kBatchLines.
std::size_t g_lineLimit = AnalyticsUploader::kBatchLines;

std::string ServerBase() {
  std::string base = Settings::Get().GetString("servicesServer");
  while (!base.empty() && (base.back() == '/' || base.back() == ' ')) base.pop_back();
  while (!base.empty() && base.front() == ' ') base.erase(0, 1);
  if (!base.empty() && base.find("://") == std::string::npos) base = "http://" + base;
  return base;
}

bool IsInstallId(const std::string& text) {
  // The id is put into the query string unescaped, which works because only 0-9 and A-F pass.
  if (text.size() != 12) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// A decimal number of at most 9 digits after `prefix` in `text`, or -1.
long NumberAfter(const std::string& text, const std::string& prefix) {
  const std::size_t at = text.find(prefix);
  if (at == std::string::npos) return -1;
  long value = 0;
  std::size_t i = at + prefix.size();
  const std::size_t start = i;
  // Nine digits stay within a 32-bit integer, so neither the sum nor the later cast to int can
  // overflow. Further digits are ignored, and no digit at all gives -1.
  for (; i < text.size() && i - start < 9 && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return i == start ? -1 : value;
}

std::size_t SentBytes() {
  const std::string text = Preferences::GetString(AnalyticsUploader::kSentKey, "0");
  // Eighteen digits always fit in 64 bits. Text that is longer, empty or not purely digits counts
  // as 0, which is the start of the file.
  if (text.empty() || text.size() > 18) return 0;
  std::size_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

void SetSentBytes(std::size_t offset) {
  Preferences::SetString(AnalyticsUploader::kSentKey, std::to_string(offset));
  Preferences::Save();
}

void Pause(int seconds) {
  // A positive server value is used as it is, up to an hour. Otherwise the last pause doubles: 30,
  // 60, 120 and so on to 1920, then 3600. After a server value of 10, the next pause without one
  // is max(30, 20) = 30.
  g_pauseSeconds = seconds > 0 ? std::min(seconds, kLongestPauseSeconds)
                               : std::min(std::max(kFirstPauseSeconds, g_pauseSeconds * 2), kLongestPauseSeconds);
  g_notBefore = Clock::now() + std::chrono::seconds(g_pauseSeconds);
}

std::size_t FileSize(std::ifstream& in) {
  // Leaves the read position at the end, so callers must seek before they read. A failed tellg
  // gives -1, which is reported as 0.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

// Up to `size` bytes of the file from `offset`.
std::string ReadAt(std::ifstream& in, std::size_t offset, std::size_t size) {
  std::string text(size, '\0');
  // A read that hit the end of the file leaves error flags set, and reads would keep failing until
  // they are cleared.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(text.data(), static_cast<std::streamsize>(size));
  text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return text;
}

// Where the line starting at `offset` ends (after its newline), or 0 when it has no end yet.
std::size_t LineEnd(std::ifstream& in, std::size_t offset, std::size_t fileSize) {
  // Reads block by block, so a huge line is never held in memory whole. 0 can mean "no end"
  // because a real end lies at least one byte past the offset.
  for (std::size_t at = offset; at < fileSize; at += AnalyticsUploader::kBatchBytes) {
    const std::string part = ReadAt(in, at, AnalyticsUploader::kBatchBytes);
    const std::size_t newline = part.find('\n');
    if (newline != std::string::npos) return at + newline + 1;
    if (part.empty()) break;
  }
  return 0;
}

}  // namespace

bool AnalyticsUploader::busy() { return g_inFlight; }

void AnalyticsUploader::Reset() {
  g_notBefore = {};
  g_pauseSeconds = 0;
  g_lineLimit = kBatchLines;
  g_reportedFailure = false;
}

void AnalyticsUploader::RepairTornTail() {
  auto* sink = dynamic_cast<JsonLinesAnalyticsSink*>(&AnalyticsSink::Current());
  if (sink == nullptr) return;
  const std::string path = sink->FilePath();
  // Starts as a newline so that a failed read counts as an intact tail and nothing is appended.
  // The inner scope closes the reader before the file is opened for appending.
  char last = '\n';
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    const std::size_t size = FileSize(in);
    if (size == 0) return;
    in.seekg(static_cast<std::streamoff>(size - 1));
    in.get(last);
  }
  if (last == '\n') return;
  // The torn line stays (the file is the record) as a line of its own; the server refuses
  // it as malformed and the upload drops it.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << '\n';
  Log::Warning("Analytics: the last line of " + path + " was cut off; ended it");
}

std::string AnalyticsUploader::NextBatch(const std::string& text, std::size_t offset, std::size_t maxBytes,
                                         std::size_t maxLines, std::size_t& skipped) {
  skipped = 0;
  std::size_t end = offset;
  std::size_t lines = 0;
  while (end < text.size() && lines < maxLines) {
    // With maxBytes 10 and lines of 5 and 7 bytes, newlines included, the first ends at 5 and the
    // second would end at 12, so only the first is returned.
    const std::size_t newline = text.find('\n', end);
    if (newline == std::string::npos) break;  // a line still being written
    const std::size_t lineEnd = newline + 1;
    if (lineEnd - end > maxBytes) {
      // An oversized line is reported only when it comes first. Further on, the batch ends before
      // it, and the next call starts on it.
      if (end == offset) {
        skipped = lineEnd - offset;
        return "";
      }
      break;
    }
    if (lineEnd - offset > maxBytes) break;
    end = lineEnd;
    ++lines;
  }
  return text.substr(offset, end - offset);
}

void AnalyticsUploader::Kick() {
  if (g_inFlight || Clock::now() < g_notBefore) return;
  const std::string base = ServerBase();
  if (base.empty()) return;
  auto* sink = dynamic_cast<JsonLinesAnalyticsSink*>(&AnalyticsSink::Current());
  if (sink == nullptr || !MainManager::Exists()) return;
  const std::string uuid = MainManager::Instance()->uuid;
  if (!IsInstallId(uuid)) return;

  std::ifstream in(sink->FilePath(), std::ios::binary);
  if (!in) return;
  const std::size_t fileSize = FileSize(in);
  std::size_t offset = SentBytes();
  if (offset > fileSize) offset = 0;  // the file was started again
  // Only the unsent part is read, and no more of it than one batch.
  std::string window = ReadAt(in, offset, std::min(fileSize - offset, kBatchBytes + 1));
  std::size_t skipped = 0;
  std::string batch = NextBatch(window, 0, kBatchBytes, g_lineLimit, skipped);
  if (batch.empty() && window.size() > kBatchBytes) {
    // The next line is longer than a batch: find its end and step over it.
    const std::size_t end = LineEnd(in, offset, fileSize);
    // The long line is still being written, so the offset stays put and a later Kick looks again.
    if (end == 0) return;
    Log::Warning("Analytics: a line of " + std::to_string(end - offset) + " bytes is too long to send; skipped");
    SetSentBytes(end);
    Kick();
    return;
  }
  if (skipped > 0) {
    Log::Warning("Analytics: a line of " + std::to_string(skipped) + " bytes is too long to send; skipped");
    SetSentBytes(offset + skipped);
    Kick();
    return;
  }
  if (batch.empty()) return;

  g_inFlight = true;
  const std::size_t lines = static_cast<std::size_t>(std::count(batch.begin(), batch.end(), '\n'));
  const std::size_t sentFrom = offset;
  const std::size_t sentTo = offset + batch.size();
  // The batch itself is moved into the request, so the callback needs its own copy to find where
  // the first line ends.
  const std::string sentText = batch;
  Http::PostAsync(base + "/analytics?uuid=" + uuid, std::move(batch), "application/x-ndjson", kTimeoutSeconds,
                  [sentFrom, sentTo, lines, sentText](const HttpResponse& response) {
                    // Must be cleared before any Kick below, which would otherwise return at once.
                    g_inFlight = false;
                    if (response.ok) {
                      g_reportedFailure = false;
                      g_pauseSeconds = 0;
                      g_lineLimit = kBatchLines;
                      SetSentBytes(sentTo);
                      Kick();  // the rest, if the file has more
                      return;
                    }
                    const long bad = response.status == 400 ? NumberAfter(response.body, "malformed line ") : -1;
                    // Only the first line is stepped over. From offset 1000 with an 80-byte line,
                    // the newline is at index 79 and the new offset is 1080.
                    if (bad == 1) {
                      Log::Warning("Analytics: the services server refused a malformed line; dropped");
                      SetSentBytes(sentFrom + sentText.find('\n') + 1);
                      Kick();
                      return;
                    }
                    if (bad > 1 && static_cast<std::size_t>(bad) <= lines) {
                      g_lineLimit = static_cast<std::size_t>(bad) - 1;  // the good lines first, then the bad one alone
                      Kick();
                      return;
                    }
                    if (response.status == 413) {
                      if (lines <= 1) {
                        Log::Warning("Analytics: the services server refused a line as too large; dropped");
                        SetSentBytes(sentTo);
                      }
                      // Halves the count really sent, not the limit, since the byte cap may
                      // already have kept the batch below it: 7 lines lead to 3, then 1.
                      g_lineLimit = std::max<std::size_t>(1, lines / 2);
                      Kick();
                      return;
                    }
                    // Without a usable line number the whole batch is given up, or it would be
                    // refused again each time. The next batch waits for the next outside Kick.
                    if (response.status == 400) {
                      Log::Warning("Analytics: the services server refused the events (" + response.body.substr(0, 80) +
                                   "); dropped");
                      SetSentBytes(sentTo);
                      return;
                    }
                    // A missing number comes back as -1, which selects the growing back-off. Pause
                    // runs before the log line so that the line shows the new value; the message
                    // appears once until a post succeeds.
                    Pause(static_cast<int>(NumberAfter(response.body, "retry in ")));
                    if (!g_reportedFailure) {
                      Log::Info("Analytics: the services server did not take the events (" +
                                (response.error.empty() ? std::to_string(response.status) : response.error) +
                                "); they are sent again in " + std::to_string(g_pauseSeconds) + " s");
                    }
                    g_reportedFailure = true;
                  });
}

}  // namespace dm::game
