/*
 * Builds the three song plans from tables of chords and melody and from reusable drum, bass and
 * stab patterns. Each song function fills a style bar, lets AddSection stamp it over eight chords,
 * and sets up another style for the next section; two of them then mark single bars by index. The
 * strings are only parsed when RenderSong runs, so a typo compiles and can show up only at render
 * time. Note strings here add up to 16 steps per bar, and drum lanes hold 16 marks.
 */
#include "Songs.h"

#include <array>
#include <string_view>

namespace dm::soundgen {

namespace {

using Bars = std::array<std::string_view, 8>;

// Appends eight bars: chords and melody from the tables, the rest from `style`.
void AddSection(SongPlan& song, const Bars& chords, const Bars* melody, const BarPlan& style) {
  // The style is copied for each bar, and any chord or melody it holds is overwritten. A null
  // melody becomes an empty string, which the renderer takes as no lead.
  for (std::size_t i = 0; i < chords.size(); ++i) {
    BarPlan bar = style;
    bar.chord = std::string(chords[i]);
    bar.melody = melody != nullptr ? std::string((*melody)[i]) : std::string();
    song.bars.push_back(bar);
  }
}

// ---- The lobby tune (C major) ------------------------------------------------------------

constexpr Bars kLobbyVerseChords{"C", "G", "Am", "F", "C", "G", "F", "G"};
// Entry i is sung over entry i of the chord table, so the two must be edited together.
constexpr Bars kLobbyVerseMelody{
    "E5:3 D5:1 C5:2 E5:2 G5:4 E5:4",       // C
    "D5:3 C5:1 B4:2 D5:2 G5:6 -:2",        // G
    "C5:3 B4:1 A4:2 C5:2 E5:4 A5:4",       // Am
    "A5:2 G5:2 F5:2 E5:2 F5:4 C5:4",       // F
    "E5:3 D5:1 C5:2 E5:2 G5:4 C6:4",       // C
    "B5:2 A5:2 G5:2 D5:2 G5:6 -:2",        // G
    "A5:3 G5:1 F5:2 A5:2 C6:4 A5:2 F5:2",  // F
    "G5:4 D5:2 E5:2 F5:2 D5:2 B4:2 G4:2",  // G
};

// Both lobby songs use this chord table and the melody below, so a change here is heard in both.
constexpr Bars kLobbyBridgeChords{"Am", "F", "C", "G", "Am", "F", "G", "G7"};
constexpr Bars kLobbyBridgeMelody{
    "-:2 A5:2 A5:2 G5:2 A5:4 E5:4",            // Am
    "-:2 F5:2 F5:2 E5:2 F5:4 C5:4",            // F
    "-:2 G5:2 G5:2 F5:2 E5:2 D5:2 C5:2 E5:2",  // C
    "D5:6 B4:2 G4:4 -:4",                      // G
    "-:2 C6:2 C6:2 B5:2 A5:4 E5:4",            // Am
    "-:2 A5:2 A5:2 G5:2 F5:4 A5:4",            // F
    "G5:4 A5:2 B5:2 D6:4 B5:4",                // G
    "A5:2 G5:2 F5:2 D5:2 B4:4 G4:4",           // G7
};

DrumPattern LobbyGroove() {
  DrumPattern pattern;
  pattern.kick = "x.......x.x.....";
  pattern.snare = "....x.......x...";
  pattern.hat = "x.o.x.o.x.o.x.o.";
  pattern.openHat = "..............x.";
  return pattern;
}

DrumPattern LobbyGrooveBusy() {
  DrumPattern pattern;
  pattern.kick = "x.......x.x....o";
  pattern.snare = "....x.......x...";
  pattern.clap = "....x.......x...";
  pattern.hat = "xoxoxoxoxoxoxoxo";
  pattern.openHat = "......x.......x.";
  return pattern;
}

DrumPattern LobbySoftKit() {
  DrumPattern pattern;
  pattern.kick = "x.......x.....o.";
  pattern.rim = "....x.......x...";
  pattern.shaker = "o.x.o.x.o.x.o.x.";
  return pattern;
}

// R, 5 and 8 are degrees looked up against each bar's chord, so one line can serve bars with
// different chords.
constexpr std::string_view kBouncyBass = "R:2 R:1 R:1 8:2 R:2 5:2 R:2 8:2 5:2";
constexpr std::string_view kGentleBass = "R:6 5:2 8:4 5:4";
constexpr std::string_view kOffbeatStabs = "-:2 X:2 -:2 X:2 -:2 X:2 -:2 X:2";

// ---- The driving tune (G major, leaning on E minor) ------------------------------------

constexpr Bars kDriveVerseChords{"Em", "C", "G", "D", "Em", "C", "D", "D"};
// The last bar rests from step 8, leaving room for the toms and snare run that DrivingSong puts in
// that bar.
constexpr Bars kDriveVerseMelody{
    "B4:2 E5:2 -:2 G5:2 -:2 F#5:2 E5:2 D5:2",   // Em
    "E5:6 -:2 C5:2 D5:2 E5:2 G5:2",             // C
    "D5:2 B4:2 -:2 D5:2 -:2 G5:2 F#5:2 G5:2",   // G
    "A5:6 -:2 F#5:4 D5:4",                      // D
    "B4:2 E5:2 -:2 G5:2 -:2 B5:2 A5:2 G5:2",    // Em
    "E5:6 -:2 G5:2 A5:2 B5:2 C6:2",             // C
    "B5:2 A5:2 -:2 F#5:2 -:2 A5:2 F#5:2 E5:2",  // D
    "D5:8 -:8",                                 // D
};

constexpr Bars kDriveChorusChords{"C", "D", "G", "Em", "C", "D", "G", "D"};
constexpr Bars kDriveChorusMelody{
    "G5:4 E5:2 G5:2 -:2 E5:2 G5:2 C6:2",         // C
    "A5:4 F#5:2 A5:2 -:2 F#5:2 A5:2 D6:2",       // D
    "B5:4 G5:2 B5:2 -:2 D6:2 C6:2 B5:2",         // G
    "G5:6 -:2 E5:4 B4:4",                        // Em
    "C5:2 E5:2 G5:2 C6:2 -:2 B5:2 A5:2 G5:2",    // C
    "F#5:2 A5:2 D6:2 A5:2 -:2 G5:2 F#5:2 E5:2",  // D
    "D5:2 G5:2 B5:4 A5:2 G5:2 F#5:2 G5:2",       // G
    "A5:6 -:2 F#5:2 E5:2 D5:2 -:2",              // D
};

DrumPattern DriveGroove() {
  DrumPattern pattern;
  pattern.kick = "x...x...x...x...";
  pattern.snare = "....o.......o...";
  pattern.clap = "....x.......x...";
  pattern.hat = "xo.oxo.oxo.oxo.o";
  pattern.openHat = "..x...x...x...x.";
  return pattern;
}

DrumPattern DriveLight() {
  DrumPattern pattern;
  pattern.kick = "x.......x.......";
  pattern.rim = "....o.......o...";
  pattern.hat = "xo.oxo.oxo.oxo.o";
  pattern.openHat = "..x...x...x...x.";
  return pattern;
}

constexpr std::string_view kDrivingBass = "R:2 R:2 8:2 R:2 R:2 R:2 8:2 5:2";
constexpr std::string_view kSyncopatedStabs = "X:3 X:3 X:2 -:2 X:3 X:3";

}  // namespace

SongPlan LobbySong() {
  SongPlan song;
  song.name = "lobby";
  // RenderSong refuses a tempo without whole samples per sixteenth. At 44.1 kHz the step is 661500
  // / BPM samples: 105 gives 6300, while 106 would give about 6240.6.
  song.bpm = 105.0;

  BarPlan verse;
  verse.drums = LobbyGroove();
  verse.bass = std::string(kBouncyBass);
  verse.comp = std::string(kOffbeatStabs);
  AddSection(song, kLobbyVerseChords, &kLobbyVerseMelody, verse);

  // A fresh plan, not a copy of the verse, so the stabs are gone and the square lead and pad come
  // from the defaults.
  BarPlan bridge;
  bridge.drums = LobbyGrooveBusy();
  bridge.bass = std::string(kBouncyBass);
  bridge.arp = true;
  AddSection(song, kLobbyBridgeChords, &kLobbyBridgeMelody, bridge);

  // The verse again, sung by bells over the arpeggio.
  BarPlan reprise = verse;
  reprise.lead = LeadSound::Bell;
  reprise.drums = LobbyGrooveBusy();
  reprise.arp = true;
  AddSection(song, kLobbyVerseChords, &kLobbyVerseMelody, reprise);

  // These indices need all three sections in place: they start at bars 0, 8 and 16 and end at 7,
  // 15 and 23. The fill in bar 23 leads back into the crash of bar 0 when the loop repeats.
  for (const std::size_t bar : {0u, 8u, 16u}) song.bars[bar].crash = true;
  for (const std::size_t bar : {7u, 15u, 23u}) song.bars[bar].fill = true;
  return song;
}

SongPlan LobbyHomeSong() {
  SongPlan song;
  song.name = "lobby-home";
  song.bpm = 98.0;
  song.mix.lead = 0.3;
  song.mix.room = 1.0;

  BarPlan bridge;
  bridge.lead = LeadSound::Piano;
  bridge.drums = LobbySoftKit();
  bridge.bass = std::string(kGentleBass);
  AddSection(song, kLobbyBridgeChords, &kLobbyBridgeMelody, bridge);

  // Piano lead and soft kit carry over from the bridge; only bass and arpeggio change.
  BarPlan verse = bridge;
  verse.bass = std::string(kBouncyBass);
  verse.arp = true;
  AddSection(song, kLobbyVerseChords, &kLobbyVerseMelody, verse);
  return song;
}

SongPlan DrivingSong() {
  SongPlan song;
  song.name = "driving";
  song.bpm = 126.0;
  song.mix.lead = 0.28;

  BarPlan verse;
  verse.drums = DriveGroove();
  verse.bass = std::string(kDrivingBass);
  AddSection(song, kDriveVerseChords, &kDriveVerseMelody, verse);

  BarPlan chorus = verse;
  chorus.comp = std::string(kSyncopatedStabs);
  AddSection(song, kDriveChorusChords, &kDriveChorusMelody, chorus);

  // A break without the melody: arpeggio, pad and a lighter beat, building back up.
  BarPlan interlude;
  interlude.drums = DriveLight();
  interlude.bass = std::string(kDrivingBass);
  interlude.arp = true;
  AddSection(song, kDriveVerseChords, nullptr, interlude);
  // Bars 22 and 23 are the last two of the interlude and exist only after the section is added. In
  // bar 23 the fill takes over from step 8, so just the first half of this groove is heard in
  // full.
  song.bars[22].drums = DriveGroove();
  song.bars[23].drums = DriveGroove();

  for (const std::size_t bar : {0u, 8u, 16u}) song.bars[bar].crash = true;
  for (const std::size_t bar : {7u, 15u, 23u}) song.bars[bar].fill = true;
  return song;
}

}  // namespace dm::soundgen
