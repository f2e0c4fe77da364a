#pragma once
// Pitched instruments. Each renders one note, including its release tail, at full velocity
// scale 0..1; the caller places and mixes it.

#include "Dsp.h"

namespace dm::soundgen {

struct Note {
  double midi = 60.0;     // pitch as a MIDI number (60 = middle C); fractions bend
  double seconds = 0.25;  // how long the key is held
  double velocity = 1.0;  // 0..1, louder also brighter
};

Signal BassVoice(const Note& note);   // round synth bass: saw plus sub, plucky filter
Signal LeadVoice(const Note& note);   // soft square lead with a delayed vibrato
Signal BellVoice(const Note& note);   // glockenspiel-like melody bell
Signal PianoVoice(const Note& note);  // FM electric piano for chords and a gentle lead
Signal PluckVoice(const Note& note);  // short bright pluck for arpeggios
Stereo PadVoice(const Note& note);    // three detuned saws, slow swell, spread wide
Signal BrassVoice(const Note& note);  // fanfare brass: the filter opens with the breath
// Muted trombone: the mute opens and closes over the note ("wah"); the pitch sinks by
// `fallSemitones` over the last part of the note.
Signal TromboneVoice(const Note& note, double fallSemitones);
// FM chime for effects: `ratio` sets the timbre (whole numbers sound clear, fractions
// bell-like), `index` the brightness of the strike; rings with time constant `decay`.
Signal ChimeVoice(double hz, double decay, double ratio, double index);
Signal MalletVoice(double hz, double decay);  // marimba-like bar

}  // namespace dm::soundgen
