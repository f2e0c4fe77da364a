#pragma once
// Sends the analytics file on to the services server when one is configured. The file
// stays the record; what has been sent is a byte offset kept in the preferences, so a
// batch that fails is sent again later and nothing is sent twice, across restarts too.
//
// The server's answers: 200 taken; 400 "malformed line N": that line is dropped (the
// lines before it go again without it), so one broken line never blocks the file; 413:
// the next batches carry fewer lines; 429, 503 and failures: tried again after a pause
// ("retry in N s" from the server, else a growing back-off).
#include <cstddef>
#include <string>

namespace dm::game {

class AnalyticsUploader {
 public:
  // A batch stays within what the services server takes in one request (1,000 lines,
  // 256 KiB), whatever the lines' length.
  static constexpr std::size_t kBatchBytes = 64 * 1024;
  static constexpr std::size_t kBatchLines = 1000;
  static constexpr float kTimeoutSeconds = 5.0f;
  static constexpr const char* kSentKey = "analyticsSentBytes";

  // Before an event is appended: a last line left without its newline (a full disk, a
  // kill mid-write) is ended, so the new event starts a line of its own instead of
  // being glued to the torn one.
  static void RepairTornTail();
  // Sends the next batch of unsent lines unless one is on its way, a pause is running or
  // there is no server.
  static void Kick();
  // The whole lines of `text` from `offset`, at most `maxBytes` and `maxLines` (a longer
  // single line is skipped whole so it cannot block the file). `skipped` gets the bytes
  // of such a line; a line still without its end is left for later.
  static std::string NextBatch(const std::string& text, std::size_t offset, std::size_t maxBytes,
                               std::size_t maxLines, std::size_t& skipped);
  static bool busy();
  // Forgets pauses and line limits (tests).
  static void Reset();
};

}  // namespace dm::game
