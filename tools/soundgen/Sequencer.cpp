/*
 * Turns a song plan into one stereo loop. RenderSong checks the tempo and hands the plan to a
 * renderer, which walks the bars in order, parses their chord and note strings, and adds each
 * voice to a loop-long bus for its instrument. Mix then sums the buses and adds echo, room and a
 * low cut. Drums and chord stabs draw from one random generator seeded by the song name, so the
 * order of the render calls shapes the result. Failures travel up as text, gaining the bar number
 * and then the song name.
 */
#include "Sequencer.h"

#include <algorithm>
#include <cmath>

#include "Drums.h"
#include "Notation.h"
#include "Space.h"
#include "Voices.h"

namespace dm::soundgen {

namespace {

// Any mark other than x or o counts as a rest, so a mistyped character falls silent instead of
// raising an error.
double HitVelocity(char mark) {
  if (mark == 'x') return 1.0;
  if (mark == 'o') return 0.5;
  return 0.0;
}

// The step indexes the lane unchecked, so a filled lane must already have passed the 16-step test
// in RenderDrums.
bool HasHit(const std::string& lane, int step) {
  return !lane.empty() && HitVelocity(lane[static_cast<std::size_t>(step)]) > 0.0;
}

// Good for one Render call: the buses start silent and are only ever added to, so a second call
// would stack the song on itself. It keeps a reference to the plan, which must outlive it.
class SongRenderer {
 public:
  // The loop length is fixed here: 24 bars of 16 steps at 6300 frames come to 2419200 frames, and
  // every bus gets that size.
  SongRenderer(const SongPlan& plan, std::size_t stepFrames)
      : plan_(plan),
        stepFrames_(stepFrames),
        stepSeconds_(static_cast<double>(stepFrames) / kSampleRate),
        frames_(plan.bars.size() * kStepsPerBar * stepFrames),
        rng_(SeedFromText(plan.name)),
        drums_(frames_),
        bass_(frames_),
        pad_(frames_),
        comp_(frames_),
        arp_(frames_),
        lead_(frames_, 0.0f) {}

  // Stops at the first bar that fails and writes the output only after all bars succeed, so a
  // failed render leaves it untouched.
  bool Render(Stereo& out, std::string& error) {
    for (std::size_t index = 0; index < plan_.bars.size(); ++index) {
      const BarPlan& bar = plan_.bars[index];
      const std::size_t barStart = index * kStepsPerBar * stepFrames_;
      Chord chord;
      if (!ParseChord(bar.chord, chord)) {
        error = "bar " + std::to_string(index + 1) + ": unknown chord '" + bar.chord + "'";
        return false;
      }
      std::string barError;
      // Drums and comp both draw from the shared generator, so swapping these calls changes the
      // noise and velocities of a song even when its plan stays the same.
      if (!RenderDrums(bar, barStart, barError) || !RenderBass(bar, chord, barStart, barError) ||
          !RenderLead(bar, barStart, barError) || !RenderComp(bar, chord, barStart, barError)) {
        error = "bar " + std::to_string(index + 1) + ": " + barError;
        return false;
      }
      if (bar.pad) RenderPad(chord, barStart);
      if (bar.arp) RenderArp(chord, barStart);
    }
    out = Mix();
    return true;
  }

 private:
  std::size_t StepStart(std::size_t barStart, int step) const {
    return barStart + static_cast<std::size_t>(step) * stepFrames_;
  }

  double Humanise(double velocity) { return velocity * (1.0 + 0.05 * rng_.Bipolar()); }

  bool RenderDrums(const BarPlan& bar, std::size_t barStart, std::string& error) {
    const DrumPattern& drums = bar.drums;
    for (const std::string* lane :
         {&drums.kick, &drums.snare, &drums.clap, &drums.rim, &drums.hat, &drums.openHat, &drums.shaker}) {
      if (!lane->empty() && lane->size() != kStepsPerBar) {
        error = "drum lane '" + *lane + "' is not 16 steps";
        return false;
      }
    }
    const MixLevels& mix = plan_.mix;
    for (int step = 0; step < kStepsPerBar; ++step) {
      const std::size_t at = StepStart(barStart, step);
      // In a fill bar, steps 8 to 15 drop the snare and clap lanes and keep only a kick on step 8;
      // rim, hats and shaker play on.
      const bool fillTakesOver = bar.fill && step >= 8;
      const auto velocity = [&](const std::string& lane) {
        return lane.empty() ? 0.0 : Humanise(HitVelocity(lane[static_cast<std::size_t>(step)]));
      };
      if (HasHit(drums.kick, step) && (!fillTakesOver || step == 8)) {
        MixIntoLoop(drums_, Kick(velocity(drums.kick)), at, static_cast<float>(mix.kick), 0.0f);
      }
      if (HasHit(drums.snare, step) && !fillTakesOver) {
        MixIntoLoop(drums_, Snare(velocity(drums.snare), rng_), at, static_cast<float>(mix.snare), 0.05f);
      }
      if (HasHit(drums.clap, step) && !fillTakesOver) {
        MixIntoLoop(drums_, Clap(velocity(drums.clap), rng_), at, static_cast<float>(mix.clap), -0.05f);
      }
      if (HasHit(drums.rim, step)) {
        MixIntoLoop(drums_, Rim(velocity(drums.rim), rng_), at, static_cast<float>(mix.rim), 0.15f);
      }
      if (HasHit(drums.openHat, step)) {
        MixIntoLoop(drums_, OpenHat(velocity(drums.openHat), rng_), at, static_cast<float>(mix.openHat), 0.25f);
      } else if (HasHit(drums.hat, step)) {
        MixIntoLoop(drums_, ClosedHat(velocity(drums.hat), rng_), at, static_cast<float>(mix.hat), 0.25f);
      }
      if (HasHit(drums.shaker, step)) {
        MixIntoLoop(drums_, Shaker(velocity(drums.shaker), rng_), at, static_cast<float>(mix.shaker), -0.3f);
      }
    }
    if (bar.crash) MixIntoLoop(drums_, Crash(Humanise(0.9), rng_), barStart, static_cast<float>(mix.crash), -0.2f);
    if (bar.fill) {
      // The toms fall from 165 to 130 on steps 8 and 10, on opposite sides, and the snare run then
      // climbs through steps 12 to 15.
      MixIntoLoop(drums_, Tom(165.0, Humanise(0.9)), StepStart(barStart, 8), static_cast<float>(mix.tom), 0.3f);
      MixIntoLoop(drums_, Tom(130.0, Humanise(0.9)), StepStart(barStart, 10), static_cast<float>(mix.tom), -0.3f);
      const double run[] = {0.45, 0.6, 0.75, 0.95};
      for (int i = 0; i < 4; ++i) {
        MixIntoLoop(drums_, Snare(Humanise(run[i]), rng_), StepStart(barStart, 12 + i), static_cast<float>(mix.snare),
                    0.05f);
      }
    }
    return true;
  }

  bool RenderBass(const BarPlan& bar, const Chord& chord, std::size_t barStart, std::string& error) {
    if (bar.bass.empty()) return true;
    std::vector<StepToken> tokens;
    if (!ParseBar(bar.bass, tokens, error)) return false;
    // The bass root sits between C2 and B2: low, but still heard on small speakers.
    const int root = 36 + chord.root;
    for (const StepToken& token : tokens) {
      if (token.what == "-") continue;
      int semitones = 0;
      if (!BassDegree(token.what, chord, semitones)) {
        error = "unknown bass degree '" + token.what + "'";
        return false;
      }
      // A note sounds for 85 percent of its steps: two steps of 6300 frames at 44.1 kHz last 0.286
      // s, so it is held for about 0.243 s. Only a note on the first step gets the full velocity.
      const Note note{static_cast<double>(root + semitones), token.length * stepSeconds_ * 0.85,
                      token.start == 0 ? 1.0 : 0.88};
      MixIntoLoop(bass_, BassVoice(note), StepStart(barStart, token.start), static_cast<float>(plan_.mix.bass), 0.0f);
    }
    return true;
  }

  bool RenderLead(const BarPlan& bar, std::size_t barStart, std::string& error) {
    if (bar.melody.empty()) return true;
    std::vector<StepToken> tokens;
    if (!ParseBar(bar.melody, tokens, error)) return false;
    for (const StepToken& token : tokens) {
      if (token.what == "-") continue;
      int midi = 0;
      if (!ParseNoteName(token.what, midi)) {
        error = "unknown note '" + token.what + "'";
        return false;
      }
      // Slightly detached, with the notes on the beat a touch stronger.
      const double seconds = std::max(0.06, token.length * stepSeconds_ - 0.025);
      const Note note{static_cast<double>(midi + 12 * bar.leadOctave), seconds, token.start % 4 == 0 ? 1.0 : 0.85};
      Signal sound;
      double gain = plan_.mix.lead;
      switch (bar.lead) {
        case LeadSound::Square:
          sound = LeadVoice(note);
          break;
        case LeadSound::Bell:
          sound = BellVoice(note);
          gain *= 1.3;
          break;
        case LeadSound::Piano:
          sound = PianoVoice(note);
          gain *= 1.1;
          break;
      }
      MixIntoLoop(lead_, sound, StepStart(barStart, token.start), static_cast<float>(gain));
    }
    return true;
  }

  bool RenderComp(const BarPlan& bar, const Chord& chord, std::size_t barStart, std::string& error) {
    if (bar.comp.empty()) return true;
    std::vector<StepToken> tokens;
    if (!ParseBar(bar.comp, tokens, error)) return false;
    const std::vector<int> voicing = VoiceChord(chord, 64);
    for (const StepToken& token : tokens) {
      if (token.what == "-") continue;
      if (token.what != "X") {
        error = "comp token '" + token.what + "' is neither X nor -";
        return false;
      }
      for (std::size_t i = 0; i < voicing.size(); ++i) {
        const Note note{static_cast<double>(voicing[i]), token.length * stepSeconds_ * 0.7, Humanise(0.7)};
        // Spreads the chord from left to right: three notes land at -0.35, 0 and 0.35. A single
        // note stays in the centre, which also avoids dividing by zero.
        const float pan =
            voicing.size() > 1 ? -0.35f + 0.7f * static_cast<float>(i) / static_cast<float>(voicing.size() - 1) : 0.0f;
        MixIntoLoop(comp_, PianoVoice(note), StepStart(barStart, token.start), static_cast<float>(plan_.mix.comp), pan);
      }
    }
    return true;
  }

  void RenderPad(const Chord& chord, std::size_t barStart) {
    // Held for the bar; the release overlaps the next chord so the changes glide.
    const double seconds = kStepsPerBar * stepSeconds_;
    for (const int midi : VoiceChord(chord, 60)) {
      MixIntoLoop(pad_, PadVoice(Note{static_cast<double>(midi), seconds, 1.0}), barStart,
                  static_cast<float>(plan_.mix.pad));
    }
  }

  void RenderArp(const Chord& chord, std::size_t barStart) {
    std::vector<int> tones = VoiceChord(chord, 72);
    // The first tone an octave up makes a triad four tones long, so the order below can reach
    // index 3. A four-note chord already has its own fourth tone, and the added one is then never
    // picked.
    tones.push_back(tones.front() + 12);
    // Up and back down over the chord, one tone each sixteenth.
    static constexpr int kOrder[] = {0, 1, 2, 3, 2, 1};
    for (int step = 0; step < kStepsPerBar; ++step) {
      // The pattern restarts in each bar, cutting its third round short: step 12 is back at index
      // 0 and step 15 stops at index 3.
      const std::size_t pick = static_cast<std::size_t>(kOrder[step % 6]) % tones.size();
      const Note note{static_cast<double>(tones[pick]), stepSeconds_ * 0.9, step % 4 == 0 ? 0.9 : 0.65};
      const float pan = step % 2 == 0 ? -0.4f : 0.4f;
      MixIntoLoop(arp_, PluckVoice(note), StepStart(barStart, step), static_cast<float>(plan_.mix.arp), pan);
    }
  }

  // Bass is left out of the room send, and the drums go in at just 0.08, which keeps the low end
  // and the beat dry.
  Stereo Mix() const {
    const MixLevels& mix = plan_.mix;
    Stereo out(frames_);
    Stereo send(frames_);
    for (std::size_t i = 0; i < frames_; ++i) {
      const float lead = lead_[i];
      out.left[i] = drums_.left[i] + bass_.left[i] + pad_.left[i] + comp_.left[i] + arp_.left[i] + lead;
      out.right[i] = drums_.right[i] + bass_.right[i] + pad_.right[i] + comp_.right[i] + arp_.right[i] + lead;
      send.left[i] =
          0.08f * drums_.left[i] + 0.5f * pad_.left[i] + 0.4f * comp_.left[i] + 0.4f * arp_.left[i] + 0.3f * lead;
      send.right[i] =
          0.08f * drums_.right[i] + 0.5f * pad_.right[i] + 0.4f * comp_.right[i] + 0.4f * arp_.right[i] + 0.3f * lead;
    }
    // Three steps are a dotted eighth, 18900 frames at 6300 per step. The echo joins the mix but
    // not the send, so it gets no reverb.
    const Stereo echo = EchoLoop(lead_, 3 * stepSeconds_, 0.35);
    MixIntoLoop(out, echo, 0, static_cast<float>(mix.echo));
    const Stereo room = RoomLoop(send, RoomSettings{});
    MixIntoLoop(out, room, 0, static_cast<float>(mix.room));
    // Nothing below the bass is wanted; a loop-aware high-pass also keeps the mix free of offset.
    for (Signal* channel : {&out.left, &out.right}) {
      Svf cut;
      cut.Set(28.0, 0.7);
      ProcessLoop(*channel, [&cut](float sample) { return cut.High(sample); });
    }
    return out;
  }

  const SongPlan& plan_;
  // Members are initialised in declaration order, so the frame count must stay above the buses
  // that are sized from it.
  std::size_t stepFrames_ = 0;
  double stepSeconds_ = 0.0;
  std::size_t frames_ = 0;
  Rng rng_;
  Stereo drums_;
  Stereo bass_;
  Stereo pad_;
  Stereo comp_;
  Stereo arp_;
  Signal lead_;
};

}  // namespace

bool RenderSong(const SongPlan& plan, Stereo& out, std::string& error) {
  if (plan.bars.empty() || plan.bpm <= 0.0) {
    error = plan.name + ": a song needs bars and a tempo";
    return false;
  }
  // At 44.1 kHz, 126 BPM gives 5250 samples per sixteenth and passes, while 110 BPM gives about
  // 6013.6 and is refused, since rounding it would change the tempo.
  const double stepFrames = kSampleRate * 60.0 / plan.bpm / 4.0;
  if (std::fabs(stepFrames - std::round(stepFrames)) > 1e-9) {
    error = plan.name + ": " + std::to_string(plan.bpm) + " BPM does not give whole samples per sixteenth";
    return false;
  }
  SongRenderer renderer(plan, static_cast<std::size_t>(std::round(stepFrames)));
  if (!renderer.Render(out, error)) {
    error = plan.name + ": " + error;
    return false;
  }
  return true;
}

}  // namespace dm::soundgen
