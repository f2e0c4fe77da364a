/*
 * Replaces files by writing a synced temporary copy and renaming it into place, and reads them
 * back under a size limit. The checked read sorts each outcome into a status, and both other
 * readers build on it. Recovery adds the caller's check: a broken file is renamed aside, then the
 * backup that an earlier write may have kept gets the same check.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace dm {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText() { return std::strerror(errno); }

// One write may take only part of the data: if 4 of 10 bytes go out, the next call starts at
// offset 4 with 6 left. On false, errno still holds the cause.
bool WriteAll(int fd, const std::string& contents) {
  size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

// Makes the renames themselves durable; failure here only weakens the guarantee, so no error.
void SyncFolderOf(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().string();
  // A bare file name has no parent path, so its folder is the current one.
  const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  ::fsync(dirFd);
  ::close(dirFd);
}

std::string BackupPath(const std::string& path) { return path + ".bak"; }

// The stamp keeps every broken copy: a file that breaks twice does not bury the first one.
std::string FreeAsidePath(const std::string& path) {
  const auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string base = path + ".corrupt-" + std::to_string(stamp);
  constexpr int kMaxTries = 100;
  std::error_code ec;
  for (int n = 0; n < kMaxTries; ++n) {
    // The plain stamped name comes first, then "-1" up to "-99" for files set aside within the
    // same second.
    const std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
    if (!fs::exists(candidate, ec)) return candidate;
  }
  return base;
}

void SetAside(const std::string& path, const std::string& why) {
  const std::string aside = FreeAsidePath(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    Log::Error(path + " is unreadable (" + why + ") and could not be set aside: " + ec.message());
    return;
  }
  Log::Error(path + " is unreadable (" + why + "); set aside as " + aside);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents, FileBackup backup) {
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  // The error is not looked at here: if the folder is still missing, the open below fails and
  // reports it.
  if (!folder.empty()) fs::create_directories(folder, ec);

  // Beside the target, so both are normally on one file system, which rename needs in order to
  // replace the file in one step.
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Cannot write " + path + ": " + ErrnoText() + " (the previous copy is kept)");
    return false;
  }
  // The sync must come before the rename; otherwise the new name could reach the disk ahead of its
  // contents.
  const bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
  // Taken before close, which may change errno.
  const std::string writeError = ok ? std::string() : ErrnoText();
  ::close(fd);
  if (!ok) {
    Log::Error("Cannot write " + path + ": " + writeError + " (the previous copy is kept)");
    std::remove(temp.c_str());
    return false;
  }
  // The copy being replaced becomes the backup; a crash between the two renames leaves
  // that backup, which reading falls back to. An empty file is not worth keeping and would
  // push out a good backup.
  if (backup == FileBackup::Keep && fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec) {
    fs::rename(path, BackupPath(path), ec);
    // Only a warning: the new contents matter more than the backup, so the write goes on.
    if (ec) Log::Warning("Cannot keep a backup of " + path + ": " + ec.message());
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error("Cannot replace " + path + ": " + ErrnoText());
    std::remove(temp.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

FileRead ReadFileChecked(const std::string& path, std::uintmax_t maxBytes) {
  FileRead read;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    read.status = FileRead::Status::Missing;
    read.error = "no such file";
    return read;
  }
  // Folders, pipes and devices stop here, before a size is asked for or a read could block.
  if (!fs::is_regular_file(status)) {
    read.status = FileRead::Status::Unreadable;
    read.error = "not a regular file";
    return read;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    read.status = FileRead::Status::Unreadable;
    read.error = ec.message();
    return read;
  }
  // A file of exactly maxBytes is still accepted.
  if (size > maxBytes) {
    read.status = FileRead::Status::TooLarge;
    read.error = "larger than " + std::to_string(maxBytes) + " bytes";
    return read;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    read.status = FileRead::Status::Unreadable;
    read.error = ErrnoText();
    return read;
  }
  // The size is checked again while reading: the file may have grown since.
  std::string text;
  text.resize(static_cast<size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  // If the file shrank since it was measured, this drops the unread zero bytes at the end.
  text.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    read.status = FileRead::Status::Unreadable;
    read.error = "read error";
    return read;
  }
  // With a measured size of 100 and a file now at 120, the read takes 100 bytes and peek finds
  // another, so the partial text is not returned.
  if (in.peek() != std::ifstream::traits_type::eof()) {
    read.status = FileRead::Status::TooLarge;
    read.error = "grew while being read";
    return read;
  }
  read.status = FileRead::Status::Ok;
  read.text = std::move(text);
  return read;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::uintmax_t maxBytes) {
  FileRead read = ReadFileChecked(path, maxBytes);
  if (read.status == FileRead::Status::TooLarge) Log::Error(path + " is not read: " + read.error);
  if (!read.ok()) return std::nullopt;
  return std::move(read.text);
}

RecoveredFile ReadWithRecovery(const std::string& path, const FileCheck& accept, std::uintmax_t maxBytes) {
  RecoveredFile result;
  result.file = ReadFileChecked(path, maxBytes);
  const bool empty = result.file.ok() && result.file.text.empty();
  // Marked Missing so that it is not set aside; the backup is still tried.
  if (empty) {
    result.file.status = FileRead::Status::Missing;
    result.file.error = "empty file";
  }
  if (result.file.ok()) {
    std::string why;
    if (accept(result.file.text, why)) {
      result.source = RecoveredFile::Source::File;
      result.text = result.file.text;
      return result;
    }
    SetAside(path, why);
  } else if (result.file.status != FileRead::Status::Missing) {
    SetAside(path, result.file.error);
  }

  // Also reached when the file is missing, which is the state a crash between the two renames of a
  // write leaves.
  const FileRead backup = ReadFileChecked(BackupPath(path), maxBytes);
  std::string why;
  // A refused backup stays where it is, and source remains Nothing. The file member goes on
  // describing the main file, whose status can be Ok although its text was refused, so source
  // tells which copy was taken.
  if (backup.ok() && !backup.text.empty() && accept(backup.text, why)) {
    Log::Warning("Recovered " + path + " from its backup copy");
    result.source = RecoveredFile::Source::Backup;
    result.text = backup.text;
  }
  return result;
}

}  // namespace dm
