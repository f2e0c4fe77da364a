#pragma once
// The one way the game keeps a file of its own on disk (saves, preferences, the local
// play-services store) and reads any file whole.
//
// Writing never leaves a half-written file behind: the text goes to "<file>.tmp" beside the
// target, is flushed to the disk and renamed over it, so a crash or a full disk leaves
// either the old file or the new one. With a backup, the copy being replaced is first
// renamed to "<file>.bak".
//
// Reading with recovery takes the newest good copy: the file itself, else its backup. A
// file that is there but broken (the caller's check refuses it, it cannot be read, or it is
// larger than the limit) is renamed to "<file>.corrupt-<unix seconds>" with one log line,
// so it is never silently overwritten. An empty file counts as no file: it holds nothing to
// look at and is what an interrupted plain write leaves.
//
// Every whole-file read checks the size first: a file above the limit is refused, with a
// log line, without reading a byte of it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace dm {

// Far beyond any file of the game's own; a file larger than this is not the game's.
inline constexpr std::uintmax_t kMaxWholeFileBytes = 4u << 20;

enum class FileBackup { None, Keep };

// False (and a log line) when the file could not be written; the old file is then untouched.
// The folder of the file is created when missing.
bool WriteFileAtomically(const std::string& path, const std::string& contents, FileBackup backup = FileBackup::None);

struct FileRead {
  enum class Status { Ok, Missing, TooLarge, Unreadable };
  Status status = Status::Missing;
  std::string text;   // the whole file when Ok
  std::string error;  // why it was not read, for the caller's log line
  bool ok() const { return status == Status::Ok; }
};

// Reads the whole file after checking its size. Logs nothing: the caller knows what a
// missing or refused file means for it.
FileRead ReadFileChecked(const std::string& path, std::uintmax_t maxBytes = kMaxWholeFileBytes);

// The whole file, or nothing when it is missing, unreadable or above the limit (that last
// with a log line).
std::optional<std::string> ReadWholeFile(const std::string& path, std::uintmax_t maxBytes = kMaxWholeFileBytes);

// True when the text is a good copy; otherwise false with the reason in `why`.
using FileCheck = std::function<bool(const std::string& text, std::string& why)>;

struct RecoveredFile {
  enum class Source { Nothing, File, Backup };
  Source source = Source::Nothing;
  std::string text;  // the accepted copy, empty when Nothing
  FileRead file;     // how the file itself read (Missing also when it was empty)
};

// The newest good copy of the file and its backup, as described above. `accept` is called
// on each candidate in turn (file first) and may keep what it parsed.
RecoveredFile ReadWithRecovery(const std::string& path, const FileCheck& accept,
                               std::uintmax_t maxBytes = kMaxWholeFileBytes);

}  // namespace dm
