/*
 * Turns the short texts of the song notation into numbers: bar lines into timed tokens, note names
 * into MIDI numbers, chord names into a root with intervals, and bass degrees into semitones.
 * ParseBar checks only the form and total length of a bar and leaves the meaning of each token's
 * text to the other parsers. VoiceChord and BassDegree work on a parsed Chord, and BassDegree
 * relies on its intervals standing in the order root, third or suspended note, fifth, seventh.
 * Failure is a false return, and only ParseBar gives a reason.
 */
#include "Notation.h"

#include <algorithm>
#include <charconv>

namespace dm::soundgen {

// After a failure tokens may still hold what was read so far, so use it only when the result is
// true.
bool ParseBar(std::string_view line, std::vector<StepToken>& tokens, std::string& error) {
  tokens.clear();
  int position = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    // Without a further space find returns npos, the largest size, and min turns that into the end
    // of the line.
    const std::size_t end = std::min(line.find(' ', at), line.size());
    const std::string_view token = line.substr(at, end - at);
    at = end;
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos || colon == 0) {
      error = "token '" + std::string(token) + "' is not WHAT:LENGTH";
      return false;
    }
    int length = 0;
    const std::string_view digits = token.substr(colon + 1);
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    // from_chars stops at the first character it cannot use, so the pointer check is what rejects
    // "4x" or "4:2"; the last test rejects 0 and negative lengths.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || length <= 0) {
      error = "token '" + std::string(token) + "' has no valid length";
      return false;
    }
    tokens.push_back(StepToken{std::string(token.substr(0, colon)), position, length});
    // Each token starts where the previous one ended: "E5:3 D5:1 C5:2" gives starts 0, 3 and 4.
    position += length;
  }
  if (position != kStepsPerBar) {
    error = "bar '" + std::string(line) + "' lasts " + std::to_string(position) + " sixteenths, not 16";
    return false;
  }
  return true;
}

namespace {
bool PitchClass(char letter, int& pitchClass) {
  static constexpr int kClasses[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (letter < 'A' || letter > 'G') return false;
  pitchClass = kClasses[letter - 'A'];
  return true;
}

// Reads a root such as "F", "F#" or "Bb" from the front of `text`; returns characters used.
std::size_t ParseRoot(std::string_view text, int& pitchClass) {
  if (text.empty() || !PitchClass(text[0], pitchClass)) return 0;
  if (text.size() > 1 && text[1] == '#') {
    pitchClass = (pitchClass + 1) % 12;
    return 2;
  }
  if (text.size() > 1 && text[1] == 'b') {
    // Adding 11 lowers by one semitone modulo 12 without going negative: C flat becomes 11.
    pitchClass = (pitchClass + 11) % 12;
    return 2;
  }
  return 1;
}
}  // namespace

bool ParseNoteName(std::string_view name, int& midi) {
  int pitchClass = 0;
  const std::size_t used = ParseRoot(name, pitchClass);
  // Exactly one character must follow the root, so "C" and "C10" both fail.
  if (used == 0 || used + 1 != name.size()) return false;
  const char octave = name[used];
  if (octave < '0' || octave > '9') return false;
  // "Cb4" and "B#4" cross the octave line; note numbers follow the letter's octave.
  int offset = 0;
  // "Cb4" has pitch class 11, which alone would give 71; the offset makes it 59, one below C4.
  if (name[0] == 'C' && used == 2 && name[1] == 'b') offset = -12;
  if (name[0] == 'B' && used == 2 && name[1] == '#') offset = 12;
  midi = 12 * (octave - '0' + 1) + pitchClass + offset;
  return true;
}

bool ParseChord(std::string_view name, Chord& chord) {
  // The root is written before the kind is checked, so an unknown kind returns false with
  // chord.root already changed.
  const std::size_t used = ParseRoot(name, chord.root);
  if (used == 0) return false;
  const std::string_view kind = name.substr(used);
  if (kind.empty()) {
    chord.intervals = {0, 4, 7};
  } else if (kind == "m") {
    chord.intervals = {0, 3, 7};
  } else if (kind == "7") {
    chord.intervals = {0, 4, 7, 10};
  } else if (kind == "m7") {
    chord.intervals = {0, 3, 7, 10};
  } else if (kind == "maj7") {
    chord.intervals = {0, 4, 7, 11};
  } else if (kind == "sus4") {
    chord.intervals = {0, 5, 7};
  } else if (kind == "sus2") {
    chord.intervals = {0, 2, 7};
  } else {
    return false;
  }
  return true;
}

// The window is exactly 12 semitones wide, so each pitch class has one place in it. Around 60, G7
// becomes 55 59 62 65 and C becomes 55 60 64, so the G stays where it was.
std::vector<int> VoiceChord(const Chord& chord, int centre) {
  std::vector<int> notes;
  for (const int interval : chord.intervals) {
    int note = chord.root + interval;
    while (note < centre - 6) note += 12;
    while (note >= centre + 6) note -= 12;
    notes.push_back(note);
  }
  std::sort(notes.begin(), notes.end());
  notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
  return notes;
}

bool BassDegree(std::string_view degree, const Chord& chord, int& semitones) {
  // The fallback covers chords without that entry: degree "7" on a plain triad gives 10, a minor
  // seventh. On a sus4 chord degree "3" gives 5, the suspended note.
  const auto interval = [&](std::size_t index, int fallback) {
    return index < chord.intervals.size() ? chord.intervals[index] : fallback;
  };
  if (degree == "R") {
    semitones = 0;
  } else if (degree == "3") {
    semitones = interval(1, 4);
  } else if (degree == "5") {
    semitones = interval(2, 7);
  } else if (degree == "7") {
    semitones = interval(3, 10);
  } else if (degree == "8") {
    semitones = 12;
  } else if (degree == "5_") {
    semitones = interval(2, 7) - 12;
  } else {
    return false;
  }
  return true;
}

}  // namespace dm::soundgen
