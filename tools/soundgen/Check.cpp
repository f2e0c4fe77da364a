/*
 * Verifies the written WAV files against the catalogue and prints one line per clip. All clips are
 * first rendered again in memory; each file is then read, decoded, measured and compared with its
 * fresh render. Format, length, level and end checks collect their complaints together, while a
 * file that cannot be read or holds no samples stops at once. The number of failed clips is the
 * result, so zero means that everything passed.
 */
#include "Check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Catalog.h"
#include "Wav.h"

namespace dm::soundgen {

namespace {

constexpr double kFullScale = 32767.0;

// The low defaults are what the report prints for a file that could not be measured.
struct Levels {
  double peakDb = -240.0;
  double rmsDb = -240.0;
  bool touchesFullScale = false;
};

Levels Measure(const PcmAudio& audio) {
  Levels levels;
  double sumSquares = 0.0;
  int peak = 0;
  for (const std::int16_t sample : audio.samples) {
    // Widened to int before abs because the magnitude of -32768 does not fit in 16 bits.
    const int magnitude = std::abs(static_cast<int>(sample));
    peak = std::max(peak, magnitude);
    sumSquares += static_cast<double>(sample) * sample;
    if (magnitude >= 32767) levels.touchesFullScale = true;
  }
  // At least 1, so that empty audio does not divide zero by zero. The samples of all channels are
  // pooled into one RMS value.
  const double count = static_cast<double>(std::max<std::size_t>(1, audio.samples.size()));
  levels.peakDb = GainToDb(peak / kFullScale);
  levels.rmsDb = GainToDb(std::sqrt(sumSquares / count) / kFullScale);
  return levels;
}

int SampleAt(const PcmAudio& audio, std::size_t frame, int channel) {
  // Samples are interleaved by channel: in stereo, frame 10 of channel 1 is sample 21. The caller
  // must keep frame and channel in range.
  return audio.samples[frame * static_cast<std::size_t>(audio.channels) + static_cast<std::size_t>(channel)];
}

// A loop joins smoothly when the step from its last sample to its first is no bigger than
// the steps the sound itself takes around that point.
bool LoopJoinsSmoothly(const PcmAudio& audio, std::string& detail) {
  const std::size_t frames = audio.Frames();
  constexpr std::size_t kWindow = 32;
  // Requires 128 frames, which keeps the start and end windows apart and the backward indices from
  // passing below zero.
  if (frames < 4 * kWindow) {
    detail = "too short to loop";
    return false;
  }
  for (int channel = 0; channel < audio.channels; ++channel) {
    // Each channel is tested alone, since a click in one side is audible even if the other joins
    // well.
    const int jump = std::abs(SampleAt(audio, 0, channel) - SampleAt(audio, frames - 1, channel));
    int largestStep = 0;
    // Takes 31 steps from the start and 31 from the end, so a lively sound earns a larger
    // tolerance than a smooth one.
    for (std::size_t i = 0; i + 1 < kWindow; ++i) {
      largestStep = std::max(largestStep, std::abs(SampleAt(audio, i + 1, channel) - SampleAt(audio, i, channel)));
      const std::size_t back = frames - 1 - i;
      largestStep =
          std::max(largestStep, std::abs(SampleAt(audio, back, channel) - SampleAt(audio, back - 1, channel)));
    }
    // One and a half times the largest nearby step, plus 8 so that near-silent ends are not failed
    // over rounding. A largest step of 100 allows a jump of 158; a flat signal allows 8.
    const int allowed = largestStep + largestStep / 2 + 8;
    if (jump > allowed) {
      detail = "loop end jumps by " + std::to_string(jump) + " into its start (nearby steps up to " +
               std::to_string(largestStep) + ")";
      return false;
    }
  }
  return true;
}

// Needs at least one frame, because frames - 1 would wrap round on empty audio; CheckClip returns
// before this for such files.
bool EndsInSilence(const PcmAudio& audio, std::string& detail) {
  constexpr int kNearSilence = 33;  // -60 dBFS
  const std::size_t frames = audio.Frames();
  for (int channel = 0; channel < audio.channels; ++channel) {
    const int first = std::abs(SampleAt(audio, 0, channel));
    const int last = std::abs(SampleAt(audio, frames - 1, channel));
    if (first > kNearSilence || last > kNearSilence) {
      detail = "starts at " + std::to_string(first) + " and ends at " + std::to_string(last) + ", not in silence";
      return false;
    }
  }
  return true;
}

std::vector<std::string> CheckClip(const ClipSpec& spec, const RenderResult& fresh, const std::string& outDir,
                                   double& seconds, Levels& levels) {
  std::vector<std::string> problems;
  const std::string file = (std::filesystem::path(outDir) / spec.FileName()).string();
  std::vector<std::uint8_t> bytes;
  // Without bytes or decoded audio the later checks have nothing to work on, so these two cases
  // return a single problem and leave seconds and levels at the caller's defaults.
  if (!ReadFileBytes(file, bytes)) return {"missing"};
  PcmAudio audio;
  std::string error;
  if (!DecodeWav(bytes, audio, error)) return {"bad WAV: " + error};
  if (audio.sampleRate != kSampleRate) problems.push_back("rate " + std::to_string(audio.sampleRate));
  if (audio.channels != spec.Channels()) problems.push_back(std::to_string(audio.channels) + " channels");
  seconds = static_cast<double>(audio.Frames()) / audio.sampleRate;
  // Must stay ahead of the end checks, which read the first and last frames. It replaces any rate
  // or channel problem already noted.
  if (audio.Frames() == 0) return {"no samples"};

  const bool music = spec.kind == ClipKind::Music;
  if (music && (seconds < 30.0 || seconds > 60.0)) problems.push_back("music should last 30 to 60 s");
  if (!music && (seconds < 0.03 || seconds > 4.0)) problems.push_back("effect should last 0.03 to 4 s");

  levels = Measure(audio);
  // The catalogue's target peaks run from -7 to -3 dB, so a clip at its target is well inside both
  // peak limits. The RMS limit also catches a file that is silent apart from a brief spike.
  if (levels.peakDb < -20.0 || levels.rmsDb < -45.0) problems.push_back("nearly silent");
  if (levels.touchesFullScale || levels.peakDb > -0.5) problems.push_back("clips or comes within 0.5 dB of full scale");

  std::string detail;
  // The kind selects the test: loops must join end to start, one-shots must begin and end near
  // zero. Both write detail only when they fail.
  if (spec.Loops() ? !LoopJoinsSmoothly(audio, detail) : !EndsInSilence(audio, detail)) problems.push_back(detail);

  // Whole encoded files are compared, so a difference of one step in one sample is enough to fail.
  // This relies on rendering and encoding giving the same bytes on every run.
  if (!fresh.ok) {
    problems.push_back("cannot render for comparison: " + fresh.error);
  } else if (EncodeWav(fresh.audio) != bytes) {
    problems.push_back("differs from a fresh render (stale file or non-deterministic generator)");
  }
  return problems;
}

}  // namespace

int CheckOutput(const std::string& outDir, unsigned threads) {
  int passed = 0;
  int failed = 0;
  // Rendered in catalogue order, which lets fresh[index] pair with AllClips()[index] below.
  const std::vector<RenderResult> fresh = RenderAllClips(threads);
  for (std::size_t index = 0; index < AllClips().size(); ++index) {
    const ClipSpec& spec = AllClips()[index];
    // Reset for each clip, so an early return from CheckClip prints zero length and the default
    // levels, not the previous clip's values.
    double seconds = 0.0;
    Levels levels;
    const std::vector<std::string> problems = CheckClip(spec, fresh[index], outDir, seconds, levels);
    std::string summary;
    for (const std::string& problem : problems) summary += (summary.empty() ? "" : "; ") + problem;
    std::printf("%-4s %-28s %6.2f s %-6s peak %6.1f dBFS  rms %6.1f dBFS%s%s\n", problems.empty() ? "ok" : "FAIL",
                spec.FileName().c_str(), seconds, spec.Channels() == 2 ? "stereo" : "mono", levels.peakDb, levels.rmsDb,
                problems.empty() ? "" : "  : ", summary.c_str());
    if (problems.empty()) {
      ++passed;
    } else {
      ++failed;
    }
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed;
}

}  // namespace dm::soundgen
