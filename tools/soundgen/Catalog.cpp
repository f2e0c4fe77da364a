/*
 * Maps each clip's resource path to a generator and a target level, and turns the entries into
 * finished PCM audio. Two small templates give mono generators and song plans one common function
 * signature, so a plain table can hold them all. Rendering a clip calls its function, shapes the
 * ends if it is a one-shot, sets the peak and converts to PCM. The batch renderer does this for
 * the whole table on several threads, which share just the read-only table, an atomic counter and
 * a result list with one slot per clip.
 */
#include "Catalog.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "Effects.h"
#include "Songs.h"

namespace dm::soundgen {

namespace {

// The generator is a template argument, so each instantiation is an ordinary function whose
// address fits RenderFunction. It reports success even for an empty signal; RenderClip catches
// that case.
template <Signal (*Make)()>
bool Mono(RenderedClip& clip, std::string&) {
  clip.mono = Make();
  return true;
}

// The plan is built when the clip is rendered, not when the table is made, and RenderSong's
// failure reason passes straight through.
template <SongPlan (*Plan)()>
bool Song(RenderedClip& clip, std::string& error) {
  return RenderSong(Plan(), clip.stereo, error);
}

// Effects peak near -3 dBFS; clicks, ticks and sounds that repeat or run on for a long time
// sit lower so they never shout over the rest. Music peaks at -6 dBFS, under the effects.
std::vector<ClipSpec> MakeCatalog() {
  using K = ClipKind;
  // Values follow the field order of ClipSpec. Entry order matters too: result i of RenderAllClips
  // belongs to entry i here.
  return {
      {"Sounds/BGM/Sn20", "lobby music: bright, bouncy pop in C major, 105 BPM, 55 s loop", "lobby view initialised",
       K::Music, -6.0, &Song<LobbySong>},
      {"Sounds/BGM/bgm_lobby_01", "lobby music, gentle arrangement: electric piano, soft kit, 98 BPM, 39 s loop",
       "view stack returns home (with fade)", K::Music, -6.0, &Song<LobbyHomeSong>},
      {"Sounds/BGM/Sn21", "in-game music: steady driving groove in G major, 126 BPM, 46 s loop",
       "in-game view refresh while not decided", K::Music, -6.0, &Song<DrivingSong>},
      {"Sounds/SFX/Sn1", "diesel idle rumble, seamless 2 s loop", "looping while the phase is playing", K::Loop, -7.0,
       &Mono<EngineIdleLoop>},
      {"Sounds/SFX/Sn2", "crash: punchy thud, crunch, metal clang and falling bits", "crash counted", K::Effect, -3.0,
       &Mono<CrashHit>},
      {"Sounds/SFX/Sn4", "electric motor whirr with gear ticks", "moving gate arm, turning parking turntable",
       K::Effect, -7.0, &Mono<GateMotor>},
      {"Sounds/SFX/Sn5", "soft bright click", "default button click", K::Effect, -6.0, &Mono<ButtonClick>},
      {"Sounds/SFX/Sn6", "soft lower falling click", "close, cancel and back-key click", K::Effect, -6.0,
       &Mono<CancelClick>},
      {"Sounds/SFX/Sn7", "bright two-note coin chime", "coin or star picked up", K::Effect, -4.0, &Mono<CoinPickup>},
      {"Sounds/SFX/Sn8", "warm rising arpeggio", "life picked up", K::Effect, -3.0, &Mono<LifePickup>},
      {"Sounds/SFX/Sn9", "two marimba notes rising a fifth", "arrow or crossing passed, parking target reached",
       K::Effect, -4.0, &Mono<CheckpointChime>},
      {"Sounds/SFX/Sn10", "coins dropped in and a bright till chord", "bus bought", K::Effect, -3.0, &Mono<BusBought>},
      {"Sounds/SFX/Sn12", "two cheerful horn toots", "bus selected", K::Effect, -4.0, &Mono<BusSelected>},
      {"Sounds/SFX/Sn13", "small high pling", "reward marker collected on the result road", K::Effect, -5.0,
       &Mono<RewardStep>},
      {"Sounds/SFX/Sn14", "sparkling chord with a soft thump", "result star lands", K::Effect, -3.0, &Mono<StarStamp>},
      {"Sounds/SFX/Sn15", "even counting ticks (0.48 s, restarts seamlessly in rhythm)",
       "gold counting on the result road", K::Effect, -7.0, &Mono<GoldCount>},
      {"Sounds/SFX/Sn16", "short beep, A5", "match countdown number", K::Effect, -4.0, &Mono<CountdownBeep>},
      {"Sounds/SFX/Sn17", "longer, fuller beep an octave higher", "match countdown final step", K::Effect, -3.0,
       &Mono<CountdownGo>},
      {"Sounds/SFX/Sn18", "brass fanfare landing on C major", "stage cleared, challenge result, match won", K::Effect,
       -3.0, &Mono<ClearFanfare>},
      {"Sounds/SFX/Sn19", "sad falling muted trombone", "stage failed, match lost", K::Effect, -5.0, &Mono<FailMotif>},
      {"Sounds/SFX/Sn22", "rising shield shimmer", "item used", K::Effect, -3.0, &Mono<ItemUsed>},
      {"Sounds/SFX/Sn23", "lever clunk and latch click", "gear lever moved", K::Effect, -5.0, &Mono<GearShift>},
      {"Sounds/SFX/Sn24", "conductor's double bell", "play begins after the start sequence", K::Effect, -4.0,
       &Mono<StartBell>},
      {"Sounds/SFX/Sn27", "bubble pop with a fast falling pitch", "a life lost in a crash (the heart empties)",
       K::Effect, -5.0, &Mono<HeartPop>},
      {"Sounds/SFX/Sn26", "bus horn, two tones a major third apart", "steering wheel centre tapped (horn)", K::Effect,
       -3.0, &Mono<HornBlast>},
      {"Sounds/SFX/ParkingSensor", "short pure high beep, C7", "reversing near an obstacle, faster the nearer",
       K::Effect, -8.0, &Mono<ParkingBeep>},
  };
}

}  // namespace

const std::vector<ClipSpec>& AllClips() {
  // Built on the first call and kept until the program ends, so references to it stay valid and
  // threads can read it without a lock.
  static const std::vector<ClipSpec> catalog = MakeCatalog();
  return catalog;
}

bool RenderClip(const ClipSpec& spec, PcmAudio& audio, std::string& error) {
  RenderedClip clip;
  if (spec.render == nullptr || !spec.render(clip, error)) {
    // Keeps a reason the renderer gave; the fallback text covers a null function or a failure
    // without a reason.
    if (error.empty()) error = "no renderer";
    return false;
  }
  if (spec.kind == ClipKind::Music) {
    if (clip.stereo.Frames() == 0) {
      error = "rendered nothing";
      return false;
    }
    NormalizePeak(clip.stereo, spec.peakDb);
    audio = ToPcm(clip.stereo);
    return true;
  }
  // Checked before levelling, since an empty signal has no peak to scale.
  if (clip.mono.empty()) {
    error = "rendered nothing";
    return false;
  }
  // Only one-shots are cut and faded. A loop must keep its exact length and ends, or a gap would
  // be heard at the seam. Trimming comes first so that the 12 ms fade-out, about 529 samples,
  // lands on the new end.
  if (spec.kind == ClipKind::Effect) {
    TrimTail(clip.mono, -55.0);
    FadeIn(clip.mono, 0.001);
    FadeOut(clip.mono, 0.012);
  }
  // Levelled last, because a fade can lower the peak.
  NormalizePeak(clip.mono, spec.peakDb);
  audio = ToPcm(clip.mono);
  return true;
}

std::vector<RenderResult> RenderAllClips(unsigned threads) {
  const std::vector<ClipSpec>& clips = AllClips();
  // Sized up front, so threads write to separate elements and nothing reallocates under them.
  std::vector<RenderResult> results(clips.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&]() {
    // The post-increment hands each index to exactly one thread, and a slow clip holds up only its
    // own thread. With 3 clips, the threads draw 0, 1 and 2, then stop on 3 or higher.
    for (std::size_t index = next++; index < clips.size(); index = next++) {
      RenderResult& result = results[index];
      result.ok = RenderClip(clips[index], result.audio, result.error);
    }
  };
  // A request for 0 threads becomes 1, and there are never more threads than clips.
  const unsigned count = std::clamp(threads, 1u, static_cast<unsigned>(clips.size()));
  std::vector<std::thread> workers;
  // Starts at 1 because the calling thread also works: a count of 4 starts 3 threads.
  for (unsigned i = 1; i < count; ++i) workers.emplace_back(work);
  work();
  // The workers hold references to locals of this function, so all must finish before it returns.
  for (std::thread& worker : workers) worker.join();
  return results;
}

}  // namespace dm::soundgen
