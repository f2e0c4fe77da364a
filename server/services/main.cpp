// draymarch-services: the services server (reward codes, the consent server's EU-address
// check and pages, analytics, and the online play services: accounts, cloud saves, boards,
// achievements) on one SQLite file or one PostgreSQL database, which several servers may share.
//
//   draymarch-services [--db FILE|postgresql://...] [--rewards-db FILE] [--host ADDR] [--port N]
//                      [--trust-proxy CIDR]... [--per-address N] [--workers N] [--analytics-mb N]
//                      [--analytics-days N] [--account-rate N] [--address-rate N]
//   draymarch-services --db FILE --add-code CODE GOLD USES [CATALOG]
//   draymarch-services --db FILE --grant INSTALL-CODE GOLD [CATALOG]
//   draymarch-services --db FILE --add-eu-network CIDR
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "services/OnlineStore.h"
#include "services/ServicesDb.h"
#include "services/SqlDatabase.h"
#include "services/ServicesServer.h"

namespace {

// Not owned. A signal handler receives only the signal number, so it reaches the server through
// this pointer.
dm::services::ServicesServer* g_server = nullptr;

void OnSignal(int) {
  if (g_server != nullptr) g_server->Stop();
}

int Usage() {
  std::fprintf(stderr,
               "usage: draymarch-services [--db FILE|postgresql://...] [--rewards-db FILE] [--host ADDR] [--port N]\n"
               "                          [--trust-proxy CIDR]... [--per-address N] [--workers N] [--analytics-mb N]\n"
               "                          [--analytics-days N] [--account-rate N] [--address-rate N]\n"
               "  --db                the database: a SQLite file, or a PostgreSQL URL (postgresql://...), which\n"
               "                      several servers may share; its password, if any, comes from the URL or\n"
               "                      PostgreSQL's own PGPASSWORD or .pgpass\n"
               "  --rewards-db FILE   with a PostgreSQL --db: the SQLite file where older servers kept reward\n"
               "                      codes, grants, EU networks and analytics (default draymarch-services.db);\n"
               "                      when it exists its records are copied into PostgreSQL once\n"
               "  --account-rate N    online requests one account may make a second (default 5, bursts of 30;\n"
               "                      0: no limit)\n"
               "  --address-rate N    online requests one address may make a second (default 20, bursts of\n"
               "                      100; 0: no limit)\n"
               "  --per-address N     open connections one client address may hold (default 16; trusted\n"
               "                      proxies are exempt)\n"
               "  --workers N         threads answering complete requests (default 4)\n"
               "  --analytics-mb N    analytics kept at most, oldest pruned first (default 1024; 0: no limit)\n"
               "  --analytics-days N  analytics older than this are pruned (default 90; 0: kept)\n"
               "       draymarch-services --db FILE --add-code CODE GOLD USES [CATALOG]\n"
               "       draymarch-services --db FILE --grant INSTALL-CODE GOLD [CATALOG]\n"
               "       draymarch-services --db FILE --add-eu-network CIDR\n");
  return 2;
}

void Log(const std::string& line) { std::fprintf(stderr, "draymarch-services: %s\n", line.c_str()); }

// Servers before this one kept rewards, grants, EU networks and analytics in a SQLite file
// beside a PostgreSQL database; their records move into PostgreSQL once (every server
// started on the same file finds them copied and copies nothing).
bool ImportOlderRewards(dm::services::ServicesDb& db, const std::string& rewardsPath) {
  std::error_code ec;
  if (rewardsPath.empty() || !std::filesystem::is_regular_file(rewardsPath, ec)) return true;
  std::string error;
  auto older = dm::services::ServicesDb::Open(rewardsPath, error);
  bool copied = false;
  if (!older || !db.ImportOnce(*older, error, &copied)) {
    Log("cannot move the records of " + rewardsPath + " into PostgreSQL: " + error);
    return false;
  }
  if (copied) Log("copied the records of " + rewardsPath + " into PostgreSQL; the file is no longer used");
  return true;
}

// Accepts 0 to 1000000000 and leaves `out` alone otherwise. "12x" fails because parsing stops at
// the x, and a number too large for long comes back as LONG_MAX, which is over the limit.
bool ToInt(const std::string& text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < 0 || v > 1000000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dbPath = "draymarch-services.db";
  std::string rewardsPath = "draymarch-services.db";
  dm::services::ServicesConfig config;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--db" && hasValue) {
      dbPath = args[++i];
    } else if (a == "--rewards-db" && hasValue) {
      rewardsPath = args[++i];
    } else if ((a == "--account-rate" || a == "--address-rate") && hasValue) {
      int value = 0;
      if (!ToInt(args[++i], value)) return Usage();
      const double rate = value;
      if (a == "--account-rate") {
        config.online.perAccountPerSecond = rate;
        config.online.perAccountBurst = std::max(1.0, rate * 6);
      } else {
        config.online.perAddressPerSecond = rate;
        config.online.perAddressBurst = std::max(1.0, rate * 5);
        // Joining (new accounts, link codes) stays far slower than play; off only with the rest.
        if (value == 0) config.online.joinsPerAddressPerSecond = 0;
      }
    } else if (a == "--host" && hasValue) {
      config.host = args[++i];
    } else if (a == "--port" && hasValue) {
      if (!ToInt(args[++i], config.port) || config.port > 65535) return Usage();
    } else if ((a == "--per-address" || a == "--workers" || a == "--analytics-mb" || a == "--analytics-days") &&
               hasValue) {
      int value = 0;
      if (!ToInt(args[++i], value)) return Usage();
      if (a == "--per-address") {
        if (value < 1) return Usage();
        config.http.maxConnectionsPerAddress = value;
      } else if (a == "--workers") {
        if (value < 1 || value > 256) return Usage();
        config.http.workers = value;
      } else if (a == "--analytics-mb") {
        config.analyticsMaxBytes = static_cast<std::int64_t>(value) * 1024 * 1024;
      } else {
        config.analyticsMaxAgeSeconds = static_cast<std::int64_t>(value) * 24 * 3600;
      }
    } else if (a == "--trust-proxy" && hasValue) {
      auto n = dm::services::ParseNetwork(args[++i]);
      if (!n) return Usage();
      config.trustedProxies.Add(*n);
    } else if (a == "--add-code" || a == "--grant" || a == "--add-eu-network") {
      std::string error;
      auto db = dm::services::ServicesDb::Open(dbPath, error);
      if (!db) {
        std::fprintf(stderr, "draymarch-services: %s\n", error.c_str());
        return 1;
      }
      bool ok = false;
      if (a == "--add-code" && i + 3 < args.size()) {
        int gold = 0, uses = 0;
        const std::string code = args[i + 1];
        const std::string catalog = i + 4 < args.size() ? args[i + 4] : "";
        if (!dm::services::ServicesServer::IsRewardCode(code) || !ToInt(args[i + 2], gold) || !ToInt(args[i + 3], uses) ||
            (!catalog.empty() && !dm::services::ServicesServer::IsCatalog(catalog))) {
          return Usage();
        }
        std::string upper = code;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ok = db->AddRewardCode(upper, gold, uses, catalog, error);
      } else if (a == "--grant" && i + 2 < args.size()) {
        int gold = 0;
        const std::string catalog = i + 3 < args.size() ? args[i + 3] : "";
        if (!dm::services::ServicesServer::IsInstallId(args[i + 1]) || !ToInt(args[i + 2], gold) ||
            (!catalog.empty() && !dm::services::ServicesServer::IsCatalog(catalog))) {
          return Usage();
        }
        ok = db->AddGrant(args[i + 1], gold, catalog, error);
      } else if (a == "--add-eu-network" && hasValue) {
        ok = db->AddEuNetwork(args[i + 1], error);
      } else {
        return Usage();
      }
      if (!ok) std::fprintf(stderr, "draymarch-services: %s\n", error.c_str());
      return ok ? 0 : 1;
    } else {
      return Usage();
    }
  }
  std::string error;
  // One database for everything, its connections shared by the HTTP workers.
  std::shared_ptr<dm::services::SqlDatabase> database =
      dm::services::SqlDatabase::Open(dbPath, error, config.http.workers);
  if (!database) {
    Log(error);
    return 1;
  }
  auto db = dm::services::ServicesDb::Open(database, error);
  auto online = db ? dm::services::OnlineStore::Open(database, error) : nullptr;
  if (!db || !online) {
    Log(error);
    return 1;
  }
  const bool postgres = dm::services::SqlDatabase::IsPostgresUrl(dbPath);
  if (postgres && !ImportOlderRewards(*db, rewardsPath)) return 1;
  dm::services::ServicesServer server(*db, config, online.get());
  if (!server.Bind()) {
    std::fprintf(stderr, "draymarch-services: %s\n", server.error().c_str());
    return 1;
  }
  g_server = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // A PostgreSQL URL may carry a password: it is logged masked.
  std::fprintf(stderr, "draymarch-services: listening on %s:%d (%s)\n", config.host.c_str(), server.port(),
               (postgres ? "PostgreSQL " + dm::services::SqlDatabase::Masked(dbPath) : dbPath).c_str());
  server.Serve();
  return 0;
}
