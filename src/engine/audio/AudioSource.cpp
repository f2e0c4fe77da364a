/*
 * Keeps a playback clock for one clip and mirrors it onto the mixer when there is a device. Play
 * resets the clock and asks AudioSystem for a channel or the music stream; from then on the system
 * calls Advance and ApplyToChannel every frame. The clock, not the mixer, decides when a clip has
 * ended, so a source that got no channel still plays through its length in silence.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/json/FieldVisitor.h"
#include "engine/resources/Resources.h"

namespace dm {

float AudioListener::volume = 1.0f;

AudioSource::~AudioSource() = default;

void AudioSource::Start() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  if (!clip) return;
  AudioSystem* system = AudioSystem::Get();
  // Registering comes first, since the clock of an unregistered source does not advance. Giving up
  // the old channel before asking for a new one lets a restarted source reuse its own slot when
  // the others are taken.
  system->Register(this);
  ReleaseChannel();
  playing_ = true;
  paused_ = false;
  position_ = 0.0f;
  if (AudioSystem::DeviceOpen() && clip->streamed()) {
    system->AcquireMusic(this);
    onMusic_ = true;
    ApplyToChannel();
    Mix_PlayMusic(clip->music(), loop ? -1 : 0);
  } else if (AudioSystem::DeviceOpen() && clip->chunk() != nullptr) {
    channel_ = system->AcquireChannel(this);
    if (channel_ >= 0) {
      // The volume is set before the sound starts, so the first samples are not heard at the level
      // of the channel's previous user.
      ApplyToChannel();
      Mix_PlayChannel(channel_, clip->chunk(), loop ? -1 : 0);
    }
  }
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0.0f;
  ReleaseChannel();
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (channel_ >= 0 && AudioSystem::DeviceOpen()) Mix_Pause(channel_);
  if (onMusic_ && AudioSystem::DeviceOpen()) Mix_PauseMusic();
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  if (channel_ >= 0 && AudioSystem::DeviceOpen()) Mix_Resume(channel_);
  if (onMusic_ && AudioSystem::DeviceOpen()) Mix_ResumeMusic();
}

void AudioSource::Advance(float seconds) {
  if (!playing_ || paused_ || !clip) return;
  position_ += seconds;
  const float length = clip->length();
  // A zero length would make fmod return NaN, so a one-shot ends at once and a loop just stays
  // playing.
  if (length <= 0.0f) {
    if (!loop) Stop();
    return;
  }
  if (position_ >= length) {
    if (loop) {
      // Keeps the overshoot so a loop does not drift: length 2.0 and position 2.3 continue at 0.3.
      position_ = std::fmod(position_, length);
    } else {
      Stop();
    }
  }
}

// Runs every frame, so changes to the public fields and the master volume are heard without
// setters. Volume 0.5 under a master of 0.5 gives 0.25, or 32 of the mixer's 128.
void AudioSource::ApplyToChannel() const {
  if ((channel_ < 0 && !onMusic_) || !AudioSystem::DeviceOpen()) return;
  const float master = ignoreListenerVolume ? 1.0f : AudioListener::volume;
  const float v = mute ? 0.0f : std::clamp(volume * master, 0.0f, 1.0f);
  if (onMusic_) {
    Mix_VolumeMusic(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    return;
  }
  Mix_Volume(channel_, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
  const float pan = std::clamp(panStereo, -1.0f, 1.0f);
  // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, and the centre leaves
  // both at 255.
  const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
  const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
  Mix_SetPanning(channel_, left, right);
}

void AudioSource::ReleaseChannel() {
  if (channel_ < 0 && !onMusic_) return;
  // Looks the system up without AudioSystem::Get, which would add a new one during teardown.
  if (auto* rt = Runtime::Current()) {
    if (auto* system = rt->GetSystem<AudioSystem>()) {
      if (channel_ >= 0) system->ReleaseChannel(channel_, this);
      if (onMusic_) system->ReleaseMusic(this);
    }
  }
  channel_ = -1;
  onMusic_ = false;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  if (auto* rt = Runtime::Current()) {
    if (auto* system = rt->GetSystem<AudioSystem>()) system->Unregister(this);
  }
}

void AudioSource::Fields(FieldVisitor& v) {
  // A clip is saved as its resource path, refreshed from the live pointer before writing and
  // loaded again after reading.
  if (!v.IsReading()) clipPath_ = clip ? clip->path() : std::string();
  v.Field("clip", clipPath_);
  v.Field("volume", volume);
  v.Field("panStereo", panStereo);
  v.Field("loop", loop);
  v.Field("playOnAwake", playOnAwake);
  v.Field("ignoreListenerVolume", ignoreListenerVolume);
  v.Field("mute", mute);
  if (v.IsReading()) clip = clipPath_.empty() ? nullptr : Resources::Load<AudioClip>(clipPath_);
}

}  // namespace dm
