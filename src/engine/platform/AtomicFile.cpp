/*
 * Replaces a file by writing a sibling named path + ".tmp", syncing it, renaming it over the
 * target and then syncing the folder, with each step up to the rename depending on the one before.
 * The temporary name depends only on the target, so writes to one path need to run one after
 * another. Reading is separate and reports failure as an empty optional, without a log line.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace dm {
namespace {

std::string ErrnoText() { return std::strerror(errno); }

// write() may take fewer bytes than asked. If 4 of 10 go out, the next call starts at offset 4
// with 6 left.
bool WriteAll(int fd, const std::string& contents) {
  size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      // A signal arrived before a byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; failure here only weakens the guarantee, so no error.
void SyncFolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  ::fsync(dirFd);
  ::close(dirFd);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Cannot write " + path + ": " + ErrnoText());
    return false;
  }
  const bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
  // The error text is taken before close(), which may overwrite errno.
  const std::string writeError = ok ? std::string() : ErrnoText();
  ::close(fd);
  if (!ok) {
    Log::Error("Cannot write " + path + ": " + writeError);
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error("Cannot replace " + path + ": " + ErrnoText());
    std::remove(temp.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // The input stream is tested, not `text`: inserting an empty file marks `text` as failed, yet
  // the right result is an empty string.
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace dm
