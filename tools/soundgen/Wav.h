#pragma once
// 16-bit PCM WAV files: encoding rendered sound and reading it back for the self-check.

#include <cstdint>
#include <string>
#include <vector>

#include "Dsp.h"

namespace dm::soundgen {

struct PcmAudio {
  int sampleRate = kSampleRate;
  int channels = 1;
  std::vector<std::int16_t> samples;  // interleaved frames
  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Rounds to 16 bits (no dither, so silence stays digital silence and output stays exact).
PcmAudio ToPcm(const Signal& mono);
PcmAudio ToPcm(const Stereo& stereo);

// The whole file: RIFF header, "fmt " chunk, "data" chunk.
std::vector<std::uint8_t> EncodeWav(const PcmAudio& audio);

// Parses a WAV file; on a malformed file returns false and says why in `error`.
// Unknown chunks are skipped; only 16-bit PCM is accepted.
bool DecodeWav(const std::vector<std::uint8_t>& bytes, PcmAudio& audio, std::string& error);

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);
// Writes through a temporary file and a rename, so a reader never sees half a file.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace dm::soundgen
