/*
 * Covers playback at two levels: silent clips check the source's own clock and state, while
 * generated WAV files go through SDL_mixer, whose counters are then queried directly. Short clips
 * play on mixer channels and long ones on the single music stream, which sources have to take from
 * one another. The mixer tests are skipped when no audio device opens.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace dm {
namespace {

// A mono 16-bit sine WAV of the given length.
std::string WriteSineWav(float seconds, const char* fileName = "dm_audio_test.wav") {
  const int rate = 22050;
  const int frames = static_cast<int>(seconds * rate);
  std::vector<std::int16_t> pcm(frames);
  // A peak of 8000 stays well inside the 16-bit range, so the cast cannot overflow.
  for (int i = 0; i < frames; ++i) pcm[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.1));
  const std::string path = (std::filesystem::temp_directory_path() / fileName).string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
  // Two bytes per mono sample: 0.25 s gives 5512 frames and 11024 bytes.
  const std::uint32_t dataBytes = frames * 2;
  // The RIFF size leaves out its own first 8 bytes, hence 36 bytes of remaining header plus the
  // samples.
  std::fwrite("RIFF", 1, 4, f); u32(36 + dataBytes); std::fwrite("WAVEfmt ", 1, 8, f);
  // Format chunk: 16 bytes long, PCM, one channel, sample rate, bytes per second, bytes per frame,
  // bits per sample.
  u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  std::fwrite("data", 1, 4, f); u32(dataBytes);
  std::fwrite(pcm.data(), 2, frames, f);
  std::fclose(f);
  return path;
}

TEST(AudioSource, PlaybackFollowsUnscaledTimeAndLoops) {
  Runtime rt;
  auto* once = GameObject::Create("Once")->AddComponent<AudioSource>();
  auto* looped = GameObject::Create("Loop")->AddComponent<AudioSource>();
  once->clip = AudioClip::CreateSilent("a", 0.5f);
  looped->clip = AudioClip::CreateSilent("b", 0.5f);
  looped->loop = true;
  once->Play();
  looped->Play();
  Time::SetTimeScale(0.0f);  // sound is not game time
  rt.RunFrames(20);
  EXPECT_TRUE(once->isPlaying());
  once->Pause();
  // These frames alone would outlast the clip, so finishing only after UnPause shows that paused
  // time is not counted.
  rt.RunFrames(60);
  EXPECT_FALSE(once->isPlaying());
  // isPlaying() is false for a paused source as well as a finished one; isPaused() tells them
  // apart.
  EXPECT_TRUE(once->isPaused());
  once->UnPause();
  rt.RunFrames(12);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looped->isPlaying());
  // A stopped source keeps its clip, so the same clip can reuse it.
  EXPECT_NE(once->clip, nullptr);
  looped->gameObject()->SetActive(false);
  EXPECT_FALSE(looped->isPlaying());
}

TEST(AudioSource, PlaysOnTheMixerWithTheDummyDriver) {
  if (!AudioSystem::EnsureDevice()) GTEST_SKIP() << "no audio driver";
  Runtime rt;
  auto clip = AudioClip::LoadFromFile(WriteSineWav(0.25f), "Sounds/Test/sine");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
  EXPECT_EQ(clip->path(), "Sounds/Test/sine");
  auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
  src->clip = clip;
  src->volume = 0.5f;
  src->panStereo = 0.5f;
  src->Play();
  rt.Tick(1.0f / 60.0f);
  EXPECT_TRUE(src->isPlaying());
  // Channel -1 asks for the number of playing channels over the whole mixer, so a sound left over
  // from elsewhere would be counted too.
  EXPECT_EQ(Mix_Playing(-1), 1);
  src->Stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST(AudioSource, LongClipsStreamOnTheMusicStream) {
  if (!AudioSystem::EnsureDevice()) GTEST_SKIP() << "no audio driver";
  Runtime rt;
  // Separate file names keep the second write from overwriting the first clip's file.
  auto music = AudioClip::LoadFromFile(WriteSineWav(12.0f, "dm_audio_music.wav"), "Sounds/Test/music");
  auto effect = AudioClip::LoadFromFile(WriteSineWav(0.25f, "dm_audio_effect.wav"), "Sounds/Test/effect");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(music->streamed());
  EXPECT_EQ(music->chunk(), nullptr);  // nothing decoded up front
  EXPECT_NEAR(music->length(), 12.0f, 0.05f);
  EXPECT_FALSE(effect->streamed());

  auto* bgm = GameObject::Create("Bgm")->AddComponent<AudioSource>();
  auto* sfx = GameObject::Create("Sfx")->AddComponent<AudioSource>();
  bgm->clip = music;
  bgm->loop = true;
  sfx->clip = effect;
  bgm->Play();
  sfx->Play();
  rt.Tick(1.0f / 60.0f);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 1);  // the effect keeps its own channel
  bgm->volume = 0.25f;
  rt.Tick(1.0f / 60.0f);
  // Passing -1 reads the music volume without changing it. The mixer's full volume is 128, so 0.25
  // becomes 32.
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  bgm->Pause();
  EXPECT_EQ(Mix_PausedMusic(), 1);
  bgm->UnPause();
  EXPECT_EQ(Mix_PausedMusic(), 0);

  // A second streamed clip takes the stream over; stopping the first leaves it playing.
  auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
  // Both sources share one clip, so the clip alone cannot tell which of them holds the stream.
  other->clip = music;
  other->Play();
  bgm->Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  other->gameObject()->SetActive(false);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
}  // namespace dm
