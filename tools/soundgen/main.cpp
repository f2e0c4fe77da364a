// dm_soundgen: synthesises every sound clip of the game from code.
//
//   dm_soundgen OUT_DIR          write every clip as OUT_DIR/<resource path>.wav
//   dm_soundgen --list           print the file of every clip, one a line
//   dm_soundgen --check OUT_DIR  verify the clips in OUT_DIR (exit code 1 on any failure)
//
// The output depends on nothing but this code: no clock, no system randomness.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "Catalog.h"
#include "Check.h"
#include "Wav.h"

namespace {

using dm::soundgen::AllClips;
using dm::soundgen::ClipSpec;

int Usage() {
  std::fprintf(stderr,
               "usage: dm_soundgen OUT_DIR | --list | --check OUT_DIR\n"
               "  OUT_DIR          write every clip as OUT_DIR/<resource path>.wav\n"
               "  --list           print the file of every clip\n"
               "  --check OUT_DIR  verify the clips written to OUT_DIR\n");
  return 2;
}

// A few threads: the songs take most of the time, and the build runs other jobs beside us.
unsigned RenderThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 4u); }

int Generate(const std::string& outDir) {
  const auto started = std::chrono::steady_clock::now();
  std::size_t totalBytes = 0;
  int failures = 0;
  const std::vector<dm::soundgen::RenderResult> results = dm::soundgen::RenderAllClips(RenderThreads());
  for (std::size_t index = 0; index < results.size(); ++index) {
    const ClipSpec& spec = AllClips()[index];
    std::string error;
    if (!results[index].ok) {
      std::fprintf(stderr, "dm_soundgen: %s: %s\n", spec.path.c_str(), results[index].error.c_str());
      ++failures;
      continue;
    }
    const std::vector<std::uint8_t> bytes = dm::soundgen::EncodeWav(results[index].audio);
    const std::string file = (std::filesystem::path(outDir) / spec.FileName()).string();
    if (!dm::soundgen::WriteFileBytes(file, bytes, error)) {
      std::fprintf(stderr, "dm_soundgen: %s\n", error.c_str());
      ++failures;
      continue;
    }
    totalBytes += bytes.size();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("dm_soundgen: %zu clips, %.1f MB in %.2f s\n", AllClips().size() - static_cast<std::size_t>(failures),
              static_cast<double>(totalBytes) / (1024.0 * 1024.0), seconds);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--list") {
    for (const ClipSpec& spec : AllClips()) std::printf("%s\n", spec.FileName().c_str());
    return 0;
  }
  if (argc == 3 && std::string_view(argv[1]) == "--check") {
    return dm::soundgen::CheckOutput(argv[2], RenderThreads()) == 0 ? 0 : 1;
  }
  if (argc == 2 && argv[1][0] != '-') return Generate(argv[1]);
  return Usage();
}
