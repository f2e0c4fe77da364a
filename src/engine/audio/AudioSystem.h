#pragma once
// The mixer: opens the audio device (SDL_AUDIODRIVER=dummy works with no sound card),
// hands mixer channels to playing sources and advances their playback every frame.
#include <vector>

#include "engine/core/RuntimeSystem.h"

namespace dm {

class AudioSource;

class AudioSystem : public RuntimeSystem {
 public:
  static constexpr int kChannels = 24;

  AudioSystem();
  ~AudioSystem() override;

  // The system of the current runtime, added when absent.
  static AudioSystem* Get();
  // Opens the device once; false (and one log line) when there is none.
  static bool EnsureDevice();
  static bool DeviceOpen();

  void PostLateUpdate() override;

  int AcquireChannel(AudioSource* source);
  void ReleaseChannel(int channel, AudioSource* source);
  // The mixer's one music stream (streamed clips): a new owner takes it over.
  void AcquireMusic(AudioSource* source);
  void ReleaseMusic(AudioSource* source);
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

 private:
  std::vector<AudioSource*> sources_;
  std::vector<AudioSource*> channelOwners_;
  AudioSource* musicOwner_ = nullptr;
};

}  // namespace dm
