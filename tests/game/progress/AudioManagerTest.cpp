/*
 * Plays generated WAV clips through AudioManager and checks which source it picks, the pan and
 * volume it sets, and how music fades. The fixture writes the clips into the test's data directory
 * and adds that directory as a resource root, after which tests name clips by path without
 * extension. Results are read from the AudioSource objects themselves. Effects can be checked
 * right after the call, whereas fades move only while frames run.
 */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Resources.h"
#include "game/audio/AudioManager.h"
#include "game/support/GameTestFixture.h"

namespace dm::game {
namespace {

using testing::GameTest;

// Writes a short 16-bit mono WAV clip under a test resource root.
void WriteClip(const std::filesystem::path& file, float seconds) {
  std::filesystem::create_directories(file.parent_path());
  const int rate = 22050;
  const int frames = static_cast<int>(seconds * rate);
  std::vector<std::int16_t> pcm(frames);
  // A sine wave with a peak of 6000, well inside the 16-bit range, so the cast cannot overflow.
  for (int i = 0; i < frames; ++i) pcm[i] = static_cast<std::int16_t>(6000 * std::sin(i * 0.2));
  std::FILE* f = std::fopen(file.c_str(), "wb");
  // Writes the bytes as they lie in memory. WAV fields are little-endian, so this relies on a
  // little-endian host.
  auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of headers plus 2 per frame. A 2 s
  // clip has 44100 frames, which gives 88236.
  u32(36 + frames * 2);
  std::fwrite("WAVEfmt ", 1, 8, f);
  // The format chunk: its length of 16, PCM, one channel, the sample rate, the bytes per second, 2
  // bytes per frame and 16 bits per sample.
  u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  std::fwrite("data", 1, 4, f);
  u32(frames * 2);
  std::fwrite(pcm.data(), 2, frames, f);
  std::fclose(f);
}

class AudioManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const auto root = dataDir_ / "res";
    // Two seconds keep an effect playing while a test fills the pool, and there are more clips
    // than the pool has sources.
    for (int i = 0; i < 14; ++i) WriteClip(root / "Sounds/SFX" / ("T" + std::to_string(i) + ".wav"), 2.0f);
    WriteClip(root / "Sounds/BGM/Music.wav", 3.0f);
    Resources::AddRoot(root.string());
    audio = AudioManager::Instance();
  }
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, PoolReusesTheSourceHoldingAClipAndDropsTheThirteenth) {
  audio->PlaySFX("Sounds/SFX/T0", 0, 0, false);
  audio->PlaySFX("Sounds/SFX/T1", 0, 0, false);
  AudioSource* holdsT1 = audio->GetSFX("Sounds/SFX/T1");
  ASSERT_NE(holdsT1, nullptr);
  // T0 still plays on the first source, so T1 had to take another. That makes the reuse below
  // distinguishable from simply taking the first idle source.
  EXPECT_NE(holdsT1, audio->sfxSources()[0]);
  audio->StopSFXAll();
  // Both sources are idle; T1 goes back to the one that kept it, not to the first idle one.
  audio->PlaySFX("Sounds/SFX/T1", 0, 0, false);
  EXPECT_EQ(audio->GetSFX("Sounds/SFX/T1"), holdsT1);
  audio->PlaySFX("Sounds/SFX/T0", 0, 0, false);

  // T2 to T11 are ten more effects, which with T0 and T1 fill all twelve sources.
  for (int i = 2; i < 12; ++i) audio->PlaySFX("Sounds/SFX/T" + std::to_string(i), 0, 0, false);
  int playing = 0;
  for (AudioSource* s : audio->sfxSources()) playing += s->isPlaying() ? 1 : 0;
  EXPECT_EQ(playing, 12);
  audio->PlaySFX("Sounds/SFX/T12", 0, 0, false);
  EXPECT_FALSE(audio->IsPlayingSFX("Sounds/SFX/T12"));
  audio->StopSFXAll();
  EXPECT_FALSE(audio->IsPlayingSFX("Sounds/SFX/T0"));
}

TEST_F(AudioManagerTest, PanAttenuationAndSwitchOff) {
  struct Case { float pan; bool plays; float stereo; float volume; };
  const float near = 0.9f;
  // Stereo is pan / 12. Volume is 0.1 + 0.8 * f, with f = 1.3049 - 1.335 * stereo² and at most 1.
  // For pan 8, f is 0.7116 and the volume about 0.669; for pan -4, f would be 1.157 and is held at
  // 1, giving 0.9. At 12 either way the effect does not start.
  const Case cases[] = {
      {0, true, 0, near},
      {3, true, 0.25f, near},
      {8, true, 8.0f / 12, 0.1f + (near - 0.1f) * (1.3049f - 1.335f * (8.0f / 12) * (8.0f / 12))},
      {-4, true, -4.0f / 12, 0.1f + (near - 0.1f) * std::min(1.0f, 1.3049f - 1.335f / 9)},
      {12, false, 0, 0},
      {-12, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Stops the previous case's T3, so a source found below was started by this case.
    audio->StopSFXAll();
    audio->PlaySFX("Sounds/SFX/T3", 0, c.pan, false);
    AudioSource* s = audio->GetSFX("Sounds/SFX/T3");
    ASSERT_EQ(s != nullptr, c.plays) << c.pan;
    if (!s) continue;
    EXPECT_NEAR(s->panStereo, c.stereo, 1e-5f) << c.pan;
    EXPECT_NEAR(s->volume, c.volume, 1e-4f) << c.pan;
  }
  // Checks the table's own arithmetic against the rounded factor 0.7116; the manager is not
  // involved.
  EXPECT_NEAR(0.1f + (near - 0.1f) * 0.7116f, 0.1f + 0.8f * (1.3049f - 1.335f * 4.0f / 9.0f), 1e-3f);

  audio->StopSFXAll();
  audio->PlaySFX("Sounds/SFX/T4", 0, 0, true);
  audio->SetVolumeSFX(0.0f);
  audio->PlaySFX("Sounds/SFX/T5", 0, 0, false);
  EXPECT_FALSE(audio->IsPlayingSFX("Sounds/SFX/T5"));
  EXPECT_TRUE(audio->IsPlayingSFX("Sounds/SFX/T4"));  // an effect already looping keeps going
}

TEST_F(AudioManagerTest, MusicFadesAndSamePathRules) {
  audio->PlayBGM("Sounds/BGM/Music", true);
  AudioSource* bgm = audio->bgmSource();
  EXPECT_TRUE(bgm->isPlaying());
  EXPECT_FLOAT_EQ(bgm->volume, 0.0f);
  // 36 frames are 0.6 s, when the fade is past half of 0.8. After 40 more, about 1.27 s in all, it
  // has arrived and stays there.
  rt_.RunFrames(36, 1.0f / 60.0f);
  EXPECT_GT(bgm->volume, 0.4f);
  rt_.RunFrames(40, 1.0f / 60.0f);
  EXPECT_NEAR(bgm->volume, 0.8f, 1e-5f);

  bgm->Stop();  // stopped by other means: the same path still does nothing
  audio->PlayBGM("Sounds/BGM/Music", false);
  EXPECT_FALSE(bgm->isPlaying());
  // The answer follows the music last asked for, not the source, which is stopped here. That is
  // also why the same path did nothing.
  EXPECT_TRUE(audio->IsPlayingBGM());

  audio->PlayBGM("Sounds/SFX/T0", false);
  // The music counts as stopped at once, while the source gets 80 frames to fade out and stop.
  audio->StopBGM(true);
  EXPECT_FALSE(audio->IsPlayingBGM());
  rt_.RunFrames(80, 1.0f / 60.0f);
  EXPECT_FALSE(bgm->isPlaying());
  // StopBGM() forgot the path, so the same clip may start again, this time at full volume because
  // no fade is asked for.
  audio->PlayBGM("Sounds/SFX/T0", false);
  EXPECT_TRUE(bgm->isPlaying());
  EXPECT_NEAR(bgm->volume, 0.8f, 1e-5f);

  LogCapture log;
  // Even a mere query loads the clip, so a missing one leaves its log line here.
  EXPECT_FALSE(audio->IsPlayingSFX("Sounds/SFX/Nope"));
  EXPECT_TRUE(log.Contains("AudioManager LoadClip() : clip cannot be found Sounds/SFX/Nope"));
  // Spaces around a path are logged but tolerated: the clip is still found.
  EXPECT_NE(audio->LoadClip(" Sounds/SFX/T1 "), nullptr);
  EXPECT_TRUE(log.Contains("AudioManager LoadClip() : check clip path  Sounds/SFX/T1 "));
}

}  // namespace
}  // namespace dm::game
