#include "ScratchPostgres.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <libpq-fe.h>

namespace dm::testing {

namespace {

std::string FindPostgresBin() {
  std::error_code ec;
  std::string best;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
    const std::string bin = entry.path().string() + "/bin";
    if (std::filesystem::exists(bin + "/initdb") && bin > best) best = bin;
  }
  return best;
}

}  // namespace

ScratchPostgres::ScratchPostgres() {
  bin_ = FindPostgresBin();
  if (bin_.empty()) {
    problem_ = "PostgreSQL's server programs are not installed (Debian package postgresql)";
    return;
  }
  char pattern[] = "/tmp/draymarch-pg-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    problem_ = "cannot make a temporary folder";
    return;
  }
  dir_ = pattern;
  if (::geteuid() == 0) {
    const passwd* pw = ::getpwnam("postgres");
    if (pw == nullptr) {
      problem_ = "running as root and there is no postgres user to run the server as";
      return;
    }
    if (::chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      problem_ = "cannot hand the temporary folder to the postgres user";
      return;
    }
    runAs_ = "runuser -u postgres -- ";
  }
  port_ = 20000 + static_cast<int>(::getpid() % 30000);
  if (!Run(bin_ + "/initdb -A trust -U draymarch -E UTF8 --no-sync -D " + dir_ + "/data > " + dir_ + "/initdb.log 2>&1")) {
    problem_ = "initdb failed (see " + dir_ + "/initdb.log)";
    return;
  }
  const std::string options = "-c listen_addresses= -k " + dir_ + " -p " + std::to_string(port_) +
                              " -c fsync=off -c max_connections=50";
  if (!Run(bin_ + "/pg_ctl -w -t 30 -D " + dir_ + "/data -l " + dir_ + "/server.log -o '" + options + "' start > /dev/null")) {
    problem_ = "the PostgreSQL server did not start (see " + dir_ + "/server.log)";
    return;
  }
  running_ = true;
}

ScratchPostgres::~ScratchPostgres() {
  if (running_) Run(bin_ + "/pg_ctl -w -t 30 -D " + dir_ + "/data -m immediate stop > /dev/null 2>&1");
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

bool ScratchPostgres::Run(const std::string& command) { return std::system((runAs_ + command).c_str()) == 0; }

std::string ScratchPostgres::Url(const std::string& database) const {
  return "postgresql://draymarch@/" + database + "?host=" + dir_ + "&port=" + std::to_string(port_);
}

std::string ScratchPostgres::NewDatabase() {
  const std::string name = "test_" + std::to_string(++databases_);
  PGconn* conn = PQconnectdb(Url("postgres").c_str());
  if (PQstatus(conn) == CONNECTION_OK) PQclear(PQexec(conn, ("CREATE DATABASE " + name).c_str()));
  PQfinish(conn);
  return Url(name);
}

ScratchPostgres& SharedScratchPostgres() {
  static ScratchPostgres server;
  return server;
}

}  // namespace dm::testing
