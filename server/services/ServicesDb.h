#pragma once
// The services server's storage: reward codes and who redeemed them, the address blocks
// the consent check treats as EU networks, and analytics events. One SQLite file; every
// statement is prepared with bound values, and calls are serialised by a mutex because
// the HTTP server answers on several threads.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/NetworkList.h"

struct sqlite3;

namespace dm::services {

class ServicesDb {
 public:
  // ":memory:" for a database that lives as long as the object. Null, with the reason in
  // `error`, when the file cannot be opened or set up.
  static std::unique_ptr<ServicesDb> Open(const std::string& path, std::string& error);
  ~ServicesDb();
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

 private:
  explicit ServicesDb(sqlite3* db) : db_(db) {}
  bool Exec(const char* sql, std::string& error);
  bool AddColumn(const char* table, const char* column, const char* type, std::string& error);
  void PruneEvents();

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
  std::int64_t storedEventBytes_ = 0;
  std::int64_t maxEventBytes_ = 1024LL * 1024 * 1024;
  std::int64_t maxEventAgeSeconds_ = 90LL * 24 * 3600;
  std::int64_t lastAgePrune_ = 0;
};

}  // namespace dm::services
