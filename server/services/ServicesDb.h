#pragma once
// The services server's own records: reward codes and who redeemed them, gold granted to
// installs, the address blocks the consent check treats as EU networks, and analytics
// events with their retention. On the same SqlDatabase as the online records (a SQLite
// file or PostgreSQL); every change that must not happen twice (a code's use, a grant's
// payment) is one statement or one transaction, so several servers may share a database.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/NetworkList.h"
#include "services/SqlDatabase.h"

namespace dm::services {

class ServicesDb {
 public:
  // A SQLite file (":memory:" for a database that lives as long as the object) or a
  // PostgreSQL URL. Null, with the reason in `error`, when it cannot be opened or set up.
  static std::unique_ptr<ServicesDb> Open(const std::string& location, std::string& error);
  // On a database already open (shared with the online store); brings its schema up to date.
  static std::unique_ptr<ServicesDb> Open(std::shared_ptr<SqlDatabase> db, std::string& error);
  ServicesDb(const ServicesDb&) = delete;
  ServicesDb& operator=(const ServicesDb&) = delete;

  // A code worth `gold`, redeemable `uses` times in all (once per install), for one game
  // catalogue number or, with "", for every game. Replaces a code of the same text.
  bool AddRewardCode(const std::string& code, int gold, int uses, const std::string& catalog, std::string& error);
  // The gold a code grants this install: 0 when the code is unknown, meant for another
  // game, used up, or already redeemed by this install. With a `requestId` the same
  // request asking again gets the same gold until ConfirmPayment; without one the
  // redemption is final at once.
  int Redeem(const std::string& code, const std::string& catalog, const std::string& uuid,
             const std::string& requestId = "");

  // Gold set aside for one install (the player quotes the install code shown in the
  // options to support), paid out by the next reward request of that install.
  bool AddGrant(const std::string& uuid, int gold, const std::string& catalog, std::string& error);
  // The gold of every grant waiting for this install, marked as paid at once; 0 when none
  // (the request of installed games that do not confirm).
  int ClaimGrants(const std::string& uuid, const std::string& catalog);
  // The gold of every grant not yet final for this install, held for `requestId`: the
  // same request asking again gets the same gold (and any grant added meanwhile). Final
  // only when ConfirmPayment names the request.
  int PayGrants(const std::string& uuid, const std::string& catalog, const std::string& requestId);
  // The game has credited and saved what `requestId` paid. Confirming again, or a request
  // that paid nothing, changes nothing.
  bool ConfirmPayment(const std::string& uuid, const std::string& requestId);

  bool AddEuNetwork(const std::string& cidr, std::string& error);
  NetworkList EuNetworks();

  // Stores analytics lines (each one JSON object) sent by an install, then prunes the
  // oldest rows beyond the retention limits.
  bool AddEvents(const std::string& uuid, const std::vector<std::string>& lines);
  int EventCount();
  // Retention: at most `maxBytes` of event lines (0: no limit) and none older than
  // `maxAgeSeconds` (0: no limit); checked as events arrive.
  void SetRetention(std::int64_t maxBytes, std::int64_t maxAgeSeconds);
  std::int64_t StoredEventBytes();

  // Copies the records of a SQLite file kept by an older server beside a PostgreSQL
  // database into this one, once per file (the file is given an id recorded here); codes
  // and redemptions already here win. False with the reason when the copy failed (then
  // nothing was copied). `copied` says whether this call copied them.
  bool ImportOnce(ServicesDb& older, std::string& error, bool* copied = nullptr);

  SqlDatabase& database() { return *db_; }

 private:
  explicit ServicesDb(std::shared_ptr<SqlDatabase> db) : db_(std::move(db)) {}
  std::string LineBytes() const;  // the byte length of an event line, in this dialect
  void PruneEvents(std::int64_t storedBytes, std::int64_t now);
  std::int64_t Now() const;

  std::shared_ptr<SqlDatabase> db_;
  std::mutex mutex_;  // guards the retention settings below
  std::int64_t maxEventBytes_ = 1024LL * 1024 * 1024;
  std::int64_t maxEventAgeSeconds_ = 90LL * 24 * 3600;
  std::int64_t lastAgePrune_ = 0;
};

}  // namespace dm::services
