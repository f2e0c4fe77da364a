#pragma once
// Whole-file writes that never leave a half-written file behind: the text goes to a
// temporary file beside the target, is flushed to the disk and then renamed over it, so a
// crash or a full disk leaves either the old file or the new one.
#include <optional>
#include <string>

namespace dm {

// False (and a log line) when the file could not be written; the old file is then untouched.
bool WriteFileAtomically(const std::string& path, const std::string& contents);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace dm
