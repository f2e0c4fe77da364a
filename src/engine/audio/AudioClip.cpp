/*
 * Turns a sound file into a clip with a length and, when the mixer is open, something to play.
 * Loading tries the file as a music stream first and keeps that for long sounds; others are
 * decoded into a chunk, so a clip holds one or the other. Without a device it holds neither, and
 * the length alone drives playback timing.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace dm {

// SDL_mixer stops whatever still plays a chunk or stream before it frees it.
AudioClip::~AudioClip() {
  if (!AudioSystem::DeviceOpen()) return;
  if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
  if (music_ != nullptr) Mix_FreeMusic(music_);
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = name;
  clip->path_ = std::move(name);
  clip->length_ = lengthSeconds;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& file, const std::string& resourcePath) {
  auto clip = std::make_shared<AudioClip>();
  clip->path_ = resourcePath;
  const size_t slash = resourcePath.find_last_of('/');
  clip->name_ = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);

  AudioSystem::EnsureDevice();
  if (AudioSystem::DeviceOpen()) {
    // Opening the stream reads only the file's header, which gives the length.
    if (Mix_Music* music = Mix_LoadMUS(file.c_str())) {
      const double seconds = Mix_MusicDuration(music);
      // A duration that SDL_mixer cannot tell is negative, so such a file fails this test and is
      // decoded whole.
      if (seconds > kStreamAboveSeconds) {
        clip->music_ = music;
        clip->length_ = static_cast<float>(seconds);
        return clip;
      }
      Mix_FreeMusic(music);
    }
    clip->chunk_ = Mix_LoadWAV(file.c_str());
    if (clip->chunk_ == nullptr) {
      Log::Error("Audio clip " + file + " could not be decoded: " + Mix_GetError());
      return nullptr;
    }
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    // Decoded samples are in the device's format, not the file's: 16-bit stereo at 44100 Hz is 4
    // bytes a frame, so 352800 bytes last 2 seconds.
    Mix_QuerySpec(&freq, &format, &channels);
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    clip->length_ = bytesPerFrame > 0 && freq > 0
                        ? static_cast<float>(clip->chunk_->alen) / static_cast<float>(bytesPerFrame * freq)
                        : 0.0f;
    return clip;
  }
  // No device: read the length from the file so playback timing still holds.
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes) == nullptr) {
    Log::Warning("Audio clip " + file + " has no readable length without an audio device");
    clip->length_ = 1.0f;
    return clip;
  }
  const int bytesPerFrame = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  clip->length_ = bytesPerFrame > 0 ? static_cast<float>(bytes) / static_cast<float>(bytesPerFrame * spec.freq) : 0.0f;
  SDL_FreeWAV(buffer);
  return clip;
}

}  // namespace dm
