#pragma once
// The little text notation the songs are written in.
//
// A bar is a line of tokens "WHAT:LENGTH" with lengths in sixteenth notes, adding up to 16:
//   melody  "E5:3 D5:1 C5:2 -:2 G5:8"   note names (C4 = middle C, sharps '#', flats 'b'), '-' rests
//   bass    "R:2 8:2 5:2 R:2 ..."        chord degrees: R root, 3 third, 5 fifth, 7 seventh,
//                                        8 octave, 5_ fifth below the root
//   comp    "-:2 X:2 -:2 X:2 ..."        X plays the bar's chord
// Chords are a root and a kind: "C", "Am", "G7", "Dm7", "Fmaj7", "Gsus4", "Csus2".

#include <string>
#include <string_view>
#include <vector>

namespace dm::soundgen {

constexpr int kStepsPerBar = 16;

struct StepToken {
  std::string what;
  int start = 0;   // in sixteenths from the start of the bar
  int length = 0;  // in sixteenths
};

// Splits a bar line into tokens; false (with a reason) unless the lengths fill exactly one bar.
bool ParseBar(std::string_view line, std::vector<StepToken>& tokens, std::string& error);

// "C4" -> 60, "F#5" -> 78, "Bb3" -> 58; false for anything else.
bool ParseNoteName(std::string_view name, int& midi);

struct Chord {
  int root = 0;                // pitch class, C = 0
  std::vector<int> intervals;  // semitones above the root, root first
};

bool ParseChord(std::string_view name, Chord& chord);

// The chord's notes, each moved by octaves into [centre - 6, centre + 6), low to high:
// neighbouring chords voiced around one centre share their common tones.
std::vector<int> VoiceChord(const Chord& chord, int centre);

// The semitones above the root that a bass degree names; false for an unknown degree.
bool BassDegree(std::string_view degree, const Chord& chord, int& semitones);

}  // namespace dm::soundgen
