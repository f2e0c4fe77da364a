#pragma once
// A throw-away PostgreSQL server for tests: a cluster made with initdb in a temporary
// folder, listening on a socket in that folder only (no TCP port), stopped and removed
// when the object goes. As root the cluster is run by the "postgres" system user, since
// PostgreSQL refuses to run as root.
#include <string>

namespace dm::testing {

class ScratchPostgres {
 public:
  ScratchPostgres();
  ~ScratchPostgres();
  ScratchPostgres(const ScratchPostgres&) = delete;
  ScratchPostgres& operator=(const ScratchPostgres&) = delete;

  bool running() const { return running_; }
  // Why it could not start (PostgreSQL not installed, initdb failed...).
  const std::string& problem() const { return problem_; }
  // A URL for a new, empty database of its own.
  std::string NewDatabase();
  std::string Url(const std::string& database) const;

 private:
  bool Run(const std::string& command);

  std::string bin_;
  std::string dir_;
  std::string runAs_;
  int port_ = 0;
  int databases_ = 0;
  bool running_ = false;
  std::string problem_;
};

// One server for the whole test program, started on first use.
ScratchPostgres& SharedScratchPostgres();

}  // namespace dm::testing
