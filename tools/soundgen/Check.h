#pragma once
// The self-check: every clip exists, is a well-formed 16-bit WAV of the right shape, carries
// sound, does not clip, starts and ends cleanly (one-shots in silence, loops into themselves)
// and matches a fresh render byte for byte (so the files are current and the generator is
// deterministic).

#include <string>

namespace dm::soundgen {

// Prints one line per clip and a closing "N passed, N failed"; returns the failure count.
int CheckOutput(const std::string& outDir, unsigned threads);

}  // namespace dm::soundgen
