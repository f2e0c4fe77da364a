#pragma once
// Leaderboard scores and achievement steps for the player's account on the services server,
// beside the play-services client's own reports. Only with a "servicesServer" set; the first
// report makes the install an account (CloudSave). A report that does not arrive (offline) is kept, the
// highest value per id, and sent again once the server answers: the server keeps the best
// of each, so sending again never lowers anything. Signed out of play services nothing is
// sent; the reports wait for the next sign-in, which reports everything again.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MonoSingleton.h"

namespace dm::game {

struct OnlineBoard {
  std::vector<std::pair<std::string, std::int64_t>> top;  // display name, score; best first
  std::optional<std::int64_t> rank;                       // the player's, when they have a score
  std::int64_t score = 0;
};

class OnlineReports : public MonoSingleton<OnlineReports> {
 public:
  static constexpr float kRetrySeconds = 60.0f;
  static constexpr float kTimeoutSeconds = 5.0f;

  void ReportScore(const std::string& board, std::int64_t score);
  void ReportSteps(const std::string& achievement, std::int64_t steps);
  // The global top of a board and the player's rank (an account is made on first contact);
  // nullopt offline.
  using BoardReply = std::function<void(const std::optional<OnlineBoard>& board)>;
  void FetchBoard(const std::string& board, int top, BoardReply reply);

  size_t waiting() const { return scores_.size() + steps_.size(); }
  bool busy() const { return inFlight_ > 0; }
  // Sends every waiting report now (start-up, tests).
  void SendWaiting();

  void Update() override;

 private:
  void Send(bool score, const std::string& id, std::int64_t value);
  // Without an account yet: make one, then send what waits.
  void SendOnceJoined();

  std::map<std::string, std::int64_t> scores_;  // waiting for an answer or a retry
  std::map<std::string, std::int64_t> steps_;
  float sinceRetry_ = 0.0f;
  int inFlight_ = 0;
  bool joining_ = false;
};

}  // namespace dm::game
