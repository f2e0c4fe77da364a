#pragma once
// Sends the analytics file on to the services server when one is configured. The file
// stays the record; what has been sent is a byte offset kept in the preferences, so a
// batch that fails is sent again later and nothing is sent twice, across restarts too.
#include <cstddef>
#include <string>

namespace dm::game {

class AnalyticsUploader {
 public:
  static constexpr std::size_t kBatchBytes = 64 * 1024;
  static constexpr float kTimeoutSeconds = 5.0f;
  static constexpr const char* kSentKey = "analyticsSentBytes";

  // Sends the next batch of unsent lines unless one is on its way or there is no server.
  static void Kick();
  // The whole lines of `text` from `offset`, at most `maxBytes` (a longer single line is
  // skipped whole so it cannot block the file). `skipped` gets the bytes of such lines.
  static std::string NextBatch(const std::string& text, std::size_t offset, std::size_t maxBytes,
                               std::size_t& skipped);
  static bool busy();
};

}  // namespace dm::game
