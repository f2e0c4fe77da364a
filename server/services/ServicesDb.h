#pragma once
// The services server's storage: reward codes and who redeemed them, the address blocks
// the consent check treats as EU networks, and analytics events. One SQLite file; every
// statement is prepared with bound values, and calls are serialised by a mutex because
// the HTTP server answers on several threads.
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
  // game, used up, or already redeemed by this install.
  int Redeem(const std::string& code, const std::string& catalog, const std::string& uuid);

  // Gold set aside for one install (the player quotes the install code shown in the
  // options to support), paid out by the next reward request of that install.
  bool AddGrant(const std::string& uuid, int gold, const std::string& catalog, std::string& error);
  // The gold of every grant waiting for this install, marked as paid; 0 when none.
  int ClaimGrants(const std::string& uuid, const std::string& catalog);

  bool AddEuNetwork(const std::string& cidr, std::string& error);
  NetworkList EuNetworks();

  // Stores analytics lines (each one JSON object) sent by an install.
  bool AddEvents(const std::string& uuid, const std::vector<std::string>& lines);
  int EventCount();

 private:
  explicit ServicesDb(sqlite3* db) : db_(db) {}
  bool Exec(const char* sql, std::string& error);

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace dm::services
