/*
 * Turns float signals into 16-bit samples, builds and parses WAV files in memory, and moves whole
 * files to and from disk. On the way out data goes through ToPcm, EncodeWav and WriteFileBytes; on
 * the way back through ReadFileBytes and DecodeWav. The byte helpers build numbers by shifting, so
 * the files are little-endian on every host. The encoder and the decoder must agree on the header
 * sizes, which the decoder checks strictly.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace dm::soundgen {

namespace {

// Clamping comes before the cast, because converting an out-of-range double to an integer is
// undefined. 1.0 gives 32767, 1.2 is held at 32767, and -1.0 gives -32767.
std::int16_t ToSample(float value) {
  const double scaled = std::round(static_cast<double>(value) * 32767.0);
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

// Low byte first: 0x1234 is stored as 34 12. Bits above the lowest 16 are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Does no bounds check; the caller must know that `at + 1` lies inside the buffer.
std::uint32_t GetU16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint32_t>(in[at]) | (static_cast<std::uint32_t>(in[at + 1]) << 8);
}

std::uint32_t GetU32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return GetU16(in, at) | (GetU16(in, at + 2) << 16);
}

bool TagIs(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag) {
  return std::equal(tag, tag + 4, in.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

PcmAudio ToPcm(const Signal& mono) {
  PcmAudio audio;
  audio.channels = 1;
  audio.samples.reserve(mono.size());
  for (const float sample : mono) audio.samples.push_back(ToSample(sample));
  return audio;
}

PcmAudio ToPcm(const Stereo& stereo) {
  PcmAudio audio;
  audio.channels = 2;
  audio.samples.reserve(stereo.Frames() * 2);
  // Left comes first in each frame, and both sides must have the same length.
  for (std::size_t i = 0; i < stereo.Frames(); ++i) {
    audio.samples.push_back(ToSample(stereo.left[i]));
    audio.samples.push_back(ToSample(stereo.right[i]));
  }
  return audio;
}

std::vector<std::uint8_t> EncodeWav(const PcmAudio& audio) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(audio.samples.size() * 2);
  const std::uint32_t blockAlign = static_cast<std::uint32_t>(audio.channels * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, static_cast<std::uint32_t>(audio.channels));
  PutU32(out, static_cast<std::uint32_t>(audio.sampleRate));
  PutU32(out, static_cast<std::uint32_t>(audio.sampleRate) * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  // The unsigned cast keeps the bit pattern, so -1 is written as FF FF. Samples take two bytes, so
  // the data never needs a padding byte.
  for (const std::int16_t sample : audio.samples) PutU16(out, static_cast<std::uint16_t>(sample));
  return out;
}

// Walks the chunks in order and stops at the first data chunk. After a failure `audio` may already
// hold the new rate and channels, so use it only when the result is true.
bool DecodeWav(const std::vector<std::uint8_t>& bytes, PcmAudio& audio, std::string& error) {
  if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  // The match is exact, so both a cut-off file and one with extra bytes at the end are refused.
  if (GetU32(bytes, 4) != bytes.size() - 8) {
    error = "RIFF size " + std::to_string(GetU32(bytes, 4)) + " does not match the file size " +
            std::to_string(bytes.size());
    return false;
  }
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t chunkSize = GetU32(bytes, at + 4);
    const std::size_t body = at + 8;
    // The loop condition guarantees that `body` is within the file, so this subtraction cannot
    // wrap.
    if (chunkSize > bytes.size() - body) {
      error = "chunk runs past the end of the file";
      return false;
    }
    if (TagIs(bytes, at, "fmt ")) {
      // A longer format chunk is accepted; its extra bytes are skipped by the step to the next
      // chunk.
      if (chunkSize < 16) {
        error = "format chunk too short";
        return false;
      }
      const std::uint32_t format = GetU16(bytes, body);
      const std::uint32_t channels = GetU16(bytes, body + 2);
      const std::uint32_t rate = GetU32(bytes, body + 4);
      const std::uint32_t byteRate = GetU32(bytes, body + 8);
      const std::uint32_t blockAlign = GetU16(bytes, body + 12);
      const std::uint32_t bits = GetU16(bytes, body + 14);
      if (format != 1 || bits != 16) {
        error = "not 16-bit PCM (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
        return false;
      }
      if (channels < 1 || channels > 2 || rate < 8000 || rate > 96000) {
        error = "unexpected channels or rate";
        return false;
      }
      if (blockAlign != channels * 2 || byteRate != rate * blockAlign) {
        error = "inconsistent block align or byte rate";
        return false;
      }
      audio.channels = static_cast<int>(channels);
      audio.sampleRate = static_cast<int>(rate);
      haveFormat = true;
    } else if (TagIs(bytes, at, "data")) {
      if (!haveFormat) {
        error = "data chunk before the format chunk";
        return false;
      }
      // The format check left 1 or 2 channels, so the divisor is 2 or 4; ten bytes of stereo data
      // are refused.
      if (chunkSize % static_cast<std::uint32_t>(audio.channels * 2) != 0) {
        error = "data size is not a whole number of frames";
        return false;
      }
      audio.samples.resize(chunkSize / 2);
      for (std::size_t i = 0; i < audio.samples.size(); ++i) {
        audio.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(GetU16(bytes, body + i * 2)));
      }
      return true;
    }
    // A 5-byte chunk with its body at 44 puts the next header at 50.
    at = body + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

// An empty file counts as a success and leaves `bytes` empty; DecodeWav then refuses it for its
// size.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code code;
  const fs::path target(path);
  fs::create_directories(target.parent_path(), code);
  if (code) {
    error = "cannot create " + target.parent_path().string() + ": " + code.message();
    return false;
  }
  // Placed next to the target, so the rename stays within one directory. Two writers of the same
  // path would share this name and must not run at once.
  const fs::path temporary = target.string() + ".tmp";
  {
    // The stream lives in its own block so that the file is closed before it is renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot open " + temporary.string() + " for writing";
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  // Replaces an existing target. If this fails, the temporary file stays on disk.
  fs::rename(temporary, target, code);
  if (code) {
    error = "cannot rename onto " + target.string() + ": " + code.message();
    return false;
  }
  return true;
}

}  // namespace dm::soundgen
