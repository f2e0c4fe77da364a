#pragma once
// Every clip the game plays: its resource path, what it is, where the game plays it, and
// how it is rendered and levelled.

#include <string>
#include <vector>

#include "Wav.h"

namespace dm::soundgen {

enum class ClipKind {
  Effect,  // one-shot, mono: faded in and out so it starts and ends in silence
  Loop,    // mono loop: its end runs straight into its start
  Music,   // stereo loop
};

struct RenderedClip {
  Signal mono;
  Stereo stereo;
};

using RenderFunction = bool (*)(RenderedClip& clip, std::string& error);

struct ClipSpec {
  std::string path;        // resource path without extension, e.g. "Sounds/SFX/Sn5"
  std::string sound;       // what it sounds like
  std::string playedWhen;  // where the game plays it
  ClipKind kind = ClipKind::Effect;
  double peakDb = -3.0;  // the level it is normalised to
  RenderFunction render = nullptr;

  std::string FileName() const { return path + ".wav"; }
  int Channels() const { return kind == ClipKind::Music ? 2 : 1; }
  bool Loops() const { return kind != ClipKind::Effect; }
};

const std::vector<ClipSpec>& AllClips();

// Renders, shapes the ends and sets the level; false with a reason on failure.
bool RenderClip(const ClipSpec& spec, PcmAudio& audio, std::string& error);

struct RenderResult {
  bool ok = false;
  PcmAudio audio;
  std::string error;
};

// Renders every clip of AllClips(), in catalogue order, on up to `threads` threads. Each clip
// depends only on its own code and seed, so the result does not depend on the thread count.
std::vector<RenderResult> RenderAllClips(unsigned threads);

}  // namespace dm::soundgen
