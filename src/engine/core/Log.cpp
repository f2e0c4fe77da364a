/*
 * Sends each log line to the console, an optional file and the registered captures, all held in
 * one shared state. Info, Warning and Error go through Write, which treats the three targets
 * independently. A LogCapture registers itself on construction and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace dm {
namespace {

struct LogState {
  std::FILE* file = nullptr;
  bool quiet = false;
  std::vector<LogCapture*> captures;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "[warn] ";
    case LogLevel::Error: return "[error] ";
    default: return "";
  }
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

// Quiet mode silences stderr as well as stdout. Each write is flushed, so the lines before a crash
// are not left in a buffer.
void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  const char* prefix = Prefix(level);
  if (!s.quiet) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    std::fflush(out);
  }
  if (s.file != nullptr) {
    std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    std::fflush(s.file);
  }
  // Captures get the bare line, without the level prefix.
  for (LogCapture* c : s.captures) c->lines_.emplace_back(line);
}

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  if (s.file != nullptr) std::fclose(s.file);
  // If the file can't be opened, the pointer is null and file output stays off.
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& caps = State().captures;
  caps.erase(std::remove(caps.begin(), caps.end(), this), caps.end());
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not occurrences: a line holding the fragment twice counts once.
size_t LogCapture::Count(std::string_view fragment) const {
  return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
    return l.find(fragment) != std::string::npos;
  }));
}

}  // namespace dm
