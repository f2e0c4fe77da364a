#pragma once
// The online play services' records on a SqlDatabase: accounts and the installs' tokens,
// one-time link codes that move an account to another install, the cloud save (the record
// with the highest save count, and the last uploads), leaderboards and achievements.
// Every call takes the time as seconds since 1970 from its caller, so tests can move it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/SqlDatabase.h"

namespace dm::services {

struct SavedRecord {
  std::int64_t saveCount = 0;
  std::string record;
};

struct BoardEntry {
  std::string displayName;
  std::int64_t score = 0;
};

class OnlineStore {
 public:
  static constexpr int kKeptVersions = 8;
  static constexpr std::int64_t kLinkCodeSeconds = 15 * 60;
  static constexpr size_t kLinkCodeLength = 8;

  // Brings the schema up to date; null with the reason in `error` when it cannot.
  static std::unique_ptr<OnlineStore> Open(std::shared_ptr<SqlDatabase> db, std::string& error);

  struct NewAccount {
    std::string accountId;
    std::string token;  // handed to the install once; only its hash is stored
  };
  std::optional<NewAccount> CreateAccount(const std::string& displayName, std::int64_t now);
  // The account a token belongs to; nullopt for an unknown token.
  std::optional<std::string> Authenticate(const std::string& token);
  bool SetDisplayName(const std::string& accountId, const std::string& displayName);
  std::string DisplayName(const std::string& accountId);

  // A code another install types to join this account; valid kLinkCodeSeconds, once.
  std::optional<std::string> MakeLinkCode(const std::string& accountId, std::int64_t now);
  // A fresh token for the code's account, and the code is spent; nullopt when it is
  // unknown, spent or expired.
  std::optional<NewAccount> RedeemLinkCode(const std::string& code, std::int64_t now);

  struct UploadOutcome {
    bool ok = false;
    bool inUse = false;             // the upload is now the account's record
    std::int64_t currentCount = 0;  // the save count of the record in use
  };
  // Every upload is kept among the last kKeptVersions; it becomes the record in use only
  // with a save count higher than the one in use, so an older device never overwrites a
  // newer one and two records of the same count are both kept.
  UploadOutcome UploadSave(const std::string& accountId, std::int64_t saveCount, const std::string& record,
                           std::int64_t now);
  std::optional<SavedRecord> LoadSave(const std::string& accountId);
  std::vector<SavedRecord> SaveVersions(const std::string& accountId);  // newest first

  // The account's best on the board after this score (never lowered); -1 on failure.
  std::int64_t SubmitScore(const std::string& accountId, const std::string& board, std::int64_t score,
                           std::int64_t now);
  // Best first; equal scores in the order they were reached.
  std::vector<BoardEntry> TopScores(const std::string& board, int limit);
  // 1 for the best; nullopt when the account has no score on the board.
  std::optional<std::int64_t> Rank(const std::string& accountId, const std::string& board, std::int64_t* score = nullptr);

  // Steps only ever rise; the steps stored after this report, -1 on failure.
  std::int64_t StepAchievement(const std::string& accountId, const std::string& achievement, std::int64_t steps,
                               std::int64_t now);
  std::vector<std::pair<std::string, std::int64_t>> Achievements(const std::string& accountId);

  SqlDatabase& database() { return *db_; }

 private:
  explicit OnlineStore(std::shared_ptr<SqlDatabase> db) : db_(std::move(db)) {}
  std::optional<std::string> IssueToken(const std::string& accountId, std::int64_t now);

  std::shared_ptr<SqlDatabase> db_;
};

}  // namespace dm::services
