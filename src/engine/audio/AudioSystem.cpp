/*
 * Shares the mixer's channels and its single music stream among sources, and drives their clocks
 * once a frame. The owner tables hold plain pointers, so a source must unregister before it dies,
 * as AudioSource::OnDestroy does. The device state belongs to the process rather than to a system,
 * so it outlives a runtime and clips can open the device before any system exists.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace dm {
namespace {
enum class DeviceState { Untried, Open, Failed };
DeviceState g_device = DeviceState::Untried;
}  // namespace

AudioSystem::AudioSystem() : channelOwners_(kChannels, nullptr) {}

AudioSystem::~AudioSystem() {
  // Sources may outlive the system, so they must forget channels that nobody tracks any more.
  for (AudioSource* s : sources_) {
    s->channel_ = -1;
    s->onMusic_ = false;
  }
  if (DeviceOpen()) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
}

AudioSystem* AudioSystem::Get() {
  Runtime& rt = Runtime::Get();
  if (auto* s = rt.GetSystem<AudioSystem>()) return s;
  return rt.AddSystem<AudioSystem>();
}

bool AudioSystem::EnsureDevice() {
  if (g_device != DeviceState::Untried) return g_device == DeviceState::Open;
  // Marked failed up front, so each early return below leaves it so and the device is not tried
  // again.
  g_device = DeviceState::Failed;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio device: ") + SDL_GetError() + "; the game runs silent");
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("No audio device: ") + Mix_GetError() + "; the game runs silent");
    return false;
  }
  // An index in channelOwners_ is also the mixer's channel number, so both must have kChannels
  // entries.
  Mix_AllocateChannels(kChannels);
  g_device = DeviceState::Open;
  return true;
}

bool AudioSystem::DeviceOpen() { return g_device == DeviceState::Open; }

int AudioSystem::AcquireChannel(AudioSource* source) {
  for (int i = 0; i < kChannels; ++i) {
    if (channelOwners_[i] == nullptr) {
      channelOwners_[i] = source;
      return i;
    }
  }
  // With every channel owned, the new sound goes unheard; no playing source is cut off for it.
  return -1;
}

void AudioSystem::ReleaseChannel(int channel, AudioSource* source) {
  // The owner check keeps a source with an outdated channel number from halting another's sound.
  if (channel < 0 || channel >= kChannels || channelOwners_[channel] != source) return;
  channelOwners_[channel] = nullptr;
  if (DeviceOpen()) Mix_HaltChannel(channel);
}

void AudioSystem::AcquireMusic(AudioSource* source) {
  // The previous owner is not stopped: it loses the stream, but its clock runs on in silence.
  if (musicOwner_ != nullptr && musicOwner_ != source) musicOwner_->onMusic_ = false;
  musicOwner_ = source;
}

void AudioSystem::ReleaseMusic(AudioSource* source) {
  if (musicOwner_ != source) return;
  musicOwner_ = nullptr;
  if (DeviceOpen()) Mix_HaltMusic();
}

void AudioSystem::Register(AudioSource* source) {
  // Sources stay listed after they stop, and a second entry would advance the clock twice a frame.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
  for (auto& owner : channelOwners_) {
    if (owner == source) owner = nullptr;
  }
  ReleaseMusic(source);
}

void AudioSystem::PostLateUpdate() {
  const float dt = Time::unscaledDeltaTime();
  // Walks a copy, so a change to sources_ during the pass cannot break the iteration. Advance goes
  // first: a clip that ends has then given up its channel, and ApplyToChannel leaves it alone.
  const auto sources = sources_;
  for (AudioSource* s : sources) {
    s->Advance(dt);
    s->ApplyToChannel();
  }
}

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>();
  ComponentRegistry::Register<AudioListener>();
}

}  // namespace dm
