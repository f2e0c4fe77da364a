#pragma once
// A small song sequencer: bars of chords, a melody, a bass line, chord stabs, a pad, an
// arpeggio and drums, rendered as one seamless stereo loop. Note tails, echoes and the room
// that ring past the last bar continue at the start, so the end joins the start exactly.

#include <string>
#include <vector>

#include "Dsp.h"

namespace dm::soundgen {

// 16 steps per lane: 'x' a full hit, 'o' a soft one, '.' nothing; an empty lane is silent.
struct DrumPattern {
  std::string kick;
  std::string snare;
  std::string clap;
  std::string rim;
  std::string hat;
  std::string openHat;  // an open hat replaces the closed hat on its step
  std::string shaker;
};

enum class LeadSound { Square, Bell, Piano };

struct BarPlan {
  std::string chord;   // see Notation.h
  std::string melody;  // empty: no melody in this bar
  LeadSound lead = LeadSound::Square;
  int leadOctave = 0;  // transposes the melody by whole octaves
  DrumPattern drums;
  std::string bass;    // empty: no bass
  std::string comp;    // electric-piano chord stabs; empty: none
  bool pad = true;     // the chord held under the whole bar
  bool arp = false;    // sixteenth-note arpeggio of the chord
  bool crash = false;  // cymbal on the downbeat
  bool fill = false;   // toms and a snare run over the last two beats
};

struct MixLevels {
  double kick = 0.85;
  double snare = 0.45;
  double clap = 0.3;
  double rim = 0.3;
  double hat = 0.5;
  double openHat = 0.3;
  double shaker = 0.2;
  double crash = 0.3;
  double tom = 0.4;
  double bass = 0.68;
  double lead = 0.34;
  double comp = 0.1;
  double pad = 0.06;
  double arp = 0.11;
  double echo = 0.25;  // return of the lead's echo
  double room = 0.8;   // return of the reverb
};

struct SongPlan {
  std::string name;  // seeds the drum noise and the small velocity variations
  double bpm = 120.0;
  std::vector<BarPlan> bars;
  MixLevels mix;
};

// Renders the song; false with a reason when a bar is malformed or the tempo does not give
// a whole number of samples per sixteenth.
bool RenderSong(const SongPlan& plan, Stereo& out, std::string& error);

}  // namespace dm::soundgen
