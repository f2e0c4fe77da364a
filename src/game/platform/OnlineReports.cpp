/*
 * Sends scores and achievement steps to the services server and reads leaderboards back. A report
 * first goes into scores_ or steps_, which keep the highest value per id, and leaves the map when
 * the server takes or refuses it. Without an account, CloudSave makes one first and the waiting
 * reports follow. Update retries what is left, and inFlight_ counts the open requests so that a
 * retry does not start on top of them.
 */
#include "game/platform/OnlineReports.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "game/platform/CloudSave.h"
#include "game/platform/SupportKit.h"

namespace dm::game {

namespace {

// Signed in with an account: a report can go at once.
bool Online() { return CloudSave::Online() && CloudSave::Instance()->HasAccount(); }

Http::Headers Auth() { return {{"Authorization", "Bearer " + Preferences::GetString(CloudSave::kTokenKey)}}; }

// emplace leaves an existing entry alone, so the larger value has to be set by hand: with 500
// waiting, a report of 300 keeps 500 and one of 700 makes it 700.
void KeepHighest(std::map<std::string, std::int64_t>& waiting, const std::string& id, std::int64_t value) {
  auto [it, added] = waiting.emplace(id, value);
  if (!added) it->second = std::max(it->second, value);
}

}  // namespace

// The score is stored before the connection is looked at, so one made while signed out still waits
// in the map. What is sent is the stored highest value, not necessarily this score. Zero is a
// valid score, while ReportSteps needs at least one step.
void OnlineReports::ReportScore(const std::string& board, std::int64_t score) {
  if (!CloudSave::Configured() || board.empty() || score < 0) return;
  KeepHighest(scores_, board, score);
  if (Online()) {
    Send(true, board, scores_[board]);
  } else if (CloudSave::Online()) {
    SendOnceJoined();
  }
}

void OnlineReports::ReportSteps(const std::string& achievement, std::int64_t steps) {
  if (!CloudSave::Configured() || achievement.empty() || steps <= 0) return;
  KeepHighest(steps_, achievement, steps);
  if (Online()) {
    Send(false, achievement, steps_[achievement]);
  } else if (CloudSave::Online()) {
    SendOnceJoined();
  }
}

// joining_ keeps several reports in a row from asking for several accounts; they wait in the maps
// and go together. If no account comes, the next report tries again.
void OnlineReports::SendOnceJoined() {
  if (joining_) return;
  joining_ = true;
  ++inFlight_;
  CloudSave::Instance()->EnsureAccount([this](bool ok) {
    // The count must drop before SendWaiting, which does nothing while a request is open.
    --inFlight_;
    joining_ = false;
    if (ok) SendWaiting();
  });
}

void OnlineReports::Send(bool score, const std::string& id, std::int64_t value) {
  const std::string base = SupportKit::ServicesServerBase();
  const std::string url = score ? base + "/leaderboard?board=" + SupportKit::UrlEncode(id) + "&score=" + std::to_string(value)
                                : base + "/achievement?id=" + SupportKit::UrlEncode(id) + "&steps=" + std::to_string(value);
  ++inFlight_;
  Http::PostAsync(
      url, "", "text/plain", kTimeoutSeconds,
      [this, score, id, value](const HttpResponse& response) {
        --inFlight_;
        auto& waiting = score ? scores_ : steps_;
        if (response.ok) {
          // Taken: forget it unless a higher value came meanwhile.
          auto it = waiting.find(id);
          // The map may have moved on since the request left: if 500 was sent and 700 reported
          // meanwhile, 700 stays for its own answer or a retry.
          if (it != waiting.end() && it->second <= value) waiting.erase(it);
        } else if (response.status == 400) {
          Log::Warning("OnlineReports: the server refused " + id + " (" + response.body.substr(0, 80) + "); dropped");
          // A refused id would be refused on each retry, so it goes whatever value now waits.
          waiting.erase(id);
        }
        // Otherwise (offline, busy) it waits for the next retry.
      },
      Auth());
}

void OnlineReports::SendWaiting() {
  if (!Online() || inFlight_ > 0) return;
  sinceRetry_ = 0.0f;
  // Send must not call back before it returns: its answer erases from the map being walked here.
  for (const auto& [id, value] : scores_) Send(true, id, value);
  for (const auto& [id, value] : steps_) Send(false, id, value);
}

void OnlineReports::Update() {
  if (scores_.empty() && steps_.empty()) return;
  sinceRetry_ += Time::unscaledDeltaTime();
  // The timer is reset only when SendWaiting really sends. Once past kRetrySeconds while offline
  // or busy, it tries on each Update until the reports can go.
  if (sinceRetry_ >= kRetrySeconds) SendWaiting();
}

void OnlineReports::FetchBoard(const std::string& board, int top, BoardReply reply) {
  if (!CloudSave::Online()) {
    reply(std::nullopt);
    return;
  }
  if (!CloudSave::Instance()->HasAccount()) {
    // With the account made, the call starts over from the top and takes the request path below.
    CloudSave::Instance()->EnsureAccount([this, board, top, reply = std::move(reply)](bool ok) {
      if (!ok) {
        reply(std::nullopt);
      } else {
        FetchBoard(board, top, reply);
      }
    });
    return;
  }
  ++inFlight_;
  Http::GetAsync(
      SupportKit::ServicesServerBase() + "/leaderboard?board=" + SupportKit::UrlEncode(board) +
          "&top=" + std::to_string(std::clamp(top, 1, 100)),
      kTimeoutSeconds,
      [this, reply = std::move(reply)](const HttpResponse& response) {
        --inFlight_;
        // Parsing with exceptions off gives a discarded value for bad text, which is not an
        // object; a failed request gives null. Both end in the nullopt reply below.
        const nlohmann::json json = response.ok ? nlohmann::json::parse(response.body, nullptr, false) : nlohmann::json();
        if (!json.is_object() || !json.contains("top") || !json["top"].is_array()) {
          reply(std::nullopt);
          return;
        }
        OnlineBoard out;
        for (const auto& entry : json["top"]) {
          if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("score") ||
              !entry["score"].is_number_integer()) {
            // A malformed row is left out and the rest of the board is still shown.
            continue;
          }
          out.top.emplace_back(entry["name"].get<std::string>(), entry["score"].get<std::int64_t>());
        }
        if (json.contains("rank") && json["rank"].is_number_integer()) out.rank = json["rank"].get<std::int64_t>();
        if (json.contains("score") && json["score"].is_number_integer()) out.score = json["score"].get<std::int64_t>();
        reply(out);
      },
      Auth());
}

}  // namespace dm::game
