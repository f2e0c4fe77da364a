// Two services processes behind one PostgreSQL database, as behind a load balancer:
// installs redeem one limited code on both at once and upload saves to either; no install
// is paid twice, the code pays no more than its uses, and no save is lost.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "ScratchPostgres.h"
#include "services/SqlDatabase.h"
#include "ServicesProcess.h"

namespace dm::services {
namespace {

// Runs the real services binary as separate processes that share one PostgreSQL database and
// checks that codes and saves stay consistent between them. Admin runs the binary to completion
// for a setup command and returns its exit code, or -1 if it did not exit normally. Each test
// prepares its data first, starts two servers with the same options, talks to both over HTTP and
// stops them at the end. Both are skipped where PostgreSQL cannot start.
int Admin(std::vector<std::string> args) {
  args.insert(args.begin(), DM_SERVICES_BIN);
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change before execv.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(DM_SERVICES_BIN, argv.data());
    // Reached only when execv fails. _Exit leaves without running the exit handlers that the child
    // inherited from the test process.
    std::_Exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TwoServersTest, SharedPostgresNeverPaysTwiceNorLosesASave) {
  testing::ScratchPostgres& pg = testing::SharedScratchPostgres();
  if (!pg.running()) GTEST_SKIP() << "PostgreSQL cannot start here: " << pg.problem();
  // The scratch cluster trusts local connections; the password is there to be kept out
  // of the log.
  const std::string url = pg.NewDatabase() + "&password=hunter2";
  // More installs than uses, so they compete for the code: 8 of the 20 can be paid.
  constexpr int kInstalls = 20;
  constexpr int kUses = 8;
  constexpr int kSaves = 12;
  ASSERT_EQ(Admin({"--db", url, "--add-code", "SHARED", "5", std::to_string(kUses)}), 0);
  const std::vector<std::string> options = {"--db", url, "--host", "127.0.0.1", "--port", "0", "--account-rate", "0",
                                            "--address-rate", "0", "--per-address", "200"};
  test::ServicesProcess a = test::StartServicesProcess(DM_SERVICES_BIN, options);
  test::ServicesProcess b = test::StartServicesProcess(DM_SERVICES_BIN, options);
  // Port 0 means the server did not start; firstLine then holds its last words.
  ASSERT_GT(a.port, 0) << a.firstLine;
  ASSERT_GT(b.port, 0) << b.firstLine;
  EXPECT_EQ(a.firstLine.find("hunter2"), std::string::npos) << a.firstLine;
  EXPECT_NE(a.firstLine.find("password=***"), std::string::npos) << a.firstLine;

  std::atomic<int> paid{0};
  std::atomic<int> paidTwice{0};
  std::atomic<int> failures{0};
  // Sized in advance, so each thread writes an element of its own and needs no lock.
  std::vector<std::string> tokens(kInstalls);
  std::vector<std::thread> installs;
  for (int i = 0; i < kInstalls; ++i) {
    // The index is copied because the loop moves on; the rest is shared by reference and outlives
    // the threads, which are joined below. Threads count failures here, and the assertions follow
    // after the join.
    installs.emplace_back([&, i] {
      httplib::Client servers[2] = {httplib::Client("127.0.0.1", a.port), httplib::Client("127.0.0.1", b.port)};
      for (auto& s : servers) s.set_read_timeout(10, 0);
      auto made = servers[i % 2].Post("/account?name=dev" + std::to_string(i));
      if (!made || made->status != 200) {
        ++failures;
        return;
      }
      tokens[i] = nlohmann::json::parse(made->body).value("token", "");
      const httplib::Headers auth = {{"Authorization", "Bearer " + tokens[i]}};
      char uuid[13];
      // Twelve hex digits and a terminator fill the 13 bytes: install 3 becomes 0000000A0003.
      std::snprintf(uuid, sizeof uuid, "%012X", 0xA0000 + i);
      int gold = 0;
      for (int count = 1; count <= kSaves; ++count) {
        const std::string record = "{\"saveCount\":" + std::to_string(count) + "}";
        // Odd counts go to server b and even ones to a, so an account made on one server must be
        // known to the other.
        auto saved = servers[count % 2].Post("/save?count=" + std::to_string(count), auth, record, "application/json");
        if (!saved || saved->status != 200) ++failures;
        if (count <= 2) {
          // The same install asks both servers for the code, each with a request of its own.
          const std::string request = "req-" + std::string(uuid) + std::to_string(count);
          // The two requests carry different ids, so the second is a new claim and not a repeat
          // that would rightly be paid again.
          auto reward = servers[count % 2].Post("/reward?catalogue=1001&uuid=" + std::string(uuid) + "&request=" +
                                                request + "&code=SHARED");
          if (!reward || reward->status != 200) {
            ++failures;
            continue;
          }
          gold += std::atoi(reward->body.c_str());
          // Confirmed on the other server, which works only if the held payment is kept in the
          // shared database.
          servers[(count + 1) % 2].Post("/reward/confirm?uuid=" + std::string(uuid) + "&request=" + request);
        }
      }
      paid += gold;
      // One use pays 5, so an install paid by both servers would reach 10.
      if (gold > 5) ++paidTwice;
    });
  }
  for (auto& t : installs) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(paidTwice.load(), 0);
  // 5 * 8 = 40. Less would mean a use was lost, more that the code paid beyond its limit.
  EXPECT_EQ(paid.load(), 5 * kUses) << "every use paid once, none beyond";

  // The last save, number 12, went to a and is read back through b, so it must have reached the
  // database.
  httplib::Client check("127.0.0.1", b.port);
  for (const std::string& token : tokens) {
    auto saved = check.Get("/save", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(saved && saved->status == 200);
    EXPECT_EQ(saved->get_header_value("X-Save-Count"), std::to_string(kSaves));
  }
  test::StopServicesProcess(a);
  test::StopServicesProcess(b);
}

// An older server kept reward records in a SQLite file beside PostgreSQL: two servers
// started on that file and the database copy its records in once between them.
TEST(TwoServersTest, AnOlderRewardsFileIsCopiedIntoPostgresOnceOnStart) {
  testing::ScratchPostgres& pg = testing::SharedScratchPostgres();
  if (!pg.running()) GTEST_SKIP() << "PostgreSQL cannot start here: " << pg.problem();
  // The process id keeps test runs at the same time from sharing the file.
  const std::string file = ::testing::TempDir() + "older-rewards-" + std::to_string(::getpid()) + ".db";
  std::filesystem::remove(file);
  {
    // The block closes the SQLite file before the servers open it.
    std::string error;
    auto older = SqlDatabase::Open(file, error);
    ASSERT_TRUE(older) << error;
    // OLD still has two uses, besides the one that the first install has already redeemed and
    // confirmed.
    ASSERT_TRUE(older->RunScript(
        "CREATE TABLE reward_codes (code TEXT PRIMARY KEY, gold INTEGER NOT NULL, uses_left INTEGER NOT NULL, "
        "catalog TEXT NOT NULL DEFAULT '');"
        "CREATE TABLE redemptions (code TEXT NOT NULL, uuid TEXT NOT NULL, redeemed_at INTEGER NOT NULL, "
        "request_id TEXT, gold INTEGER NOT NULL DEFAULT 0, confirmed_at INTEGER, PRIMARY KEY (code, uuid));"
        "INSERT INTO reward_codes VALUES ('OLD', 25, 2, '');"
        "INSERT INTO redemptions VALUES ('OLD', 'AAAAAAAAAAAA', 100, NULL, 25, 100);",
        error))
        << error;
  }
  const std::vector<std::string> options = {"--db", pg.NewDatabase(), "--rewards-db", file, "--host", "127.0.0.1",
                                            "--port", "0"};
  test::ServicesProcess a = test::StartServicesProcess(DM_SERVICES_BIN, options);
  // The first server is already listening by now, so this one must recognise records that were
  // copied before it started.
  test::ServicesProcess b = test::StartServicesProcess(DM_SERVICES_BIN, options);
  ASSERT_GT(a.port, 0) << a.firstLine;
  ASSERT_GT(b.port, 0) << b.firstLine;
  httplib::Client toA("127.0.0.1", a.port);
  httplib::Client toB("127.0.0.1", b.port);
  const auto redeem = [](httplib::Client& server, const std::string& uuid) {
    auto r = server.Get("/reward?catalogue=1001&code=OLD&uuid=" + uuid);
    return r && r->status == 200 ? r->body : "failed";
  };
  // The old redemption has to be copied along with the code, or this install would be paid again.
  EXPECT_EQ(redeem(toA, "AAAAAAAAAAAA"), "0") << "redeemed under the older server";
  EXPECT_EQ(redeem(toB, "BBBBBBBBBBBB"), "25");
  EXPECT_EQ(redeem(toA, "CCCCCCCCCCCC"), "25");
  // The payments through b and a used up both uses. A second copy that added its uses again would
  // leave some for this install.
  EXPECT_EQ(redeem(toB, "DDDDDDDDDDDD"), "0") << "two uses, not two per server nor per copy";
  test::StopServicesProcess(a);
  test::StopServicesProcess(b);
  // SQLite may keep -wal and -shm files beside the database; removing one that does not exist is
  // no error.
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(file + end);
}

}  // namespace
}  // namespace dm::services
