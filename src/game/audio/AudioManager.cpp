/*
 * Plays music on one source and effects on a pool, both created by Initialize, which has to run
 * before a sound is requested. LoadClip turns a path into a shared clip and caches it, and sources
 * are matched to a request by comparing clip pointers. Music goes through PlayBGM and
 * PlayAudioSource to an optional volume fade, while an effect gets its volume and stereo position
 * from its sideways offset and takes an idle source. Cleanse empties the effect sources and the
 * cache but leaves the music alone.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/resources/Resources.h"

namespace dm::game {
namespace {
constexpr const char* kName = "AudioManager";

// Cuts spaces, tabs and line ends from both ends; text made of nothing else gives an empty string.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

AudioSource* MakeSource(GameObject* owner) {
  auto* s = owner->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->ignoreListenerVolume = true;
  return s;
}
}  // namespace

void AudioManager::Initialize() {
  if (_audioListener == nullptr) {
    // Listeners on other objects are destroyed, so the one on this object is left to hear the
    // game.
    for (AudioListener* other : Runtime::Get().FindObjectsOfType<AudioListener>()) {
      if (other->gameObject() != gameObject()) dm::Destroy(other);
    }
    _audioListener = GetComponent<AudioListener>();
    if (_audioListener == nullptr) _audioListener = gameObject()->AddComponent<AudioListener>();
  }
  VolumeBGM = 1.0f;
  VolumeSFX = 1.0f;
  Pitch = 1.0f;
  // The null checks keep a repeated call from creating the containers and sources again, while the
  // volumes, the track name and the caches are reset each time.
  if (_bgmContainer == nullptr) {
    _bgmContainer = GameObject::Create("_BGM", transform());
    _bgmAudioSource = MakeSource(_bgmContainer);
  }
  _currentBGM.clear();
  if (_sfxContainer == nullptr) {
    _sfxContainer = GameObject::Create("_SFX", transform());
    for (int i = 0; i < _MaxSfxCount; ++i) _sfxAudioSource.push_back(MakeSource(_sfxContainer));
  }
  _cachedClips.clear();
  _reservedSfxClips.clear();
}

std::shared_ptr<AudioClip> AudioManager::LoadClip(const std::string& clipPath) {
  if (clipPath.empty()) {
    Log::Info(std::string(kName) + " LoadClip() : clip path is null " + clipPath);
    return nullptr;
  }
  if (auto it = _cachedClips.find(clipPath); it != _cachedClips.end() && it->second) return it->second;
  if (Resources::Exists<AudioClip>(clipPath)) {
    if (auto clip = Resources::Load<AudioClip>(clipPath)) {
      _cachedClips[clipPath] = clip;
      return clip;
    }
  }
  const std::string stripped = Trim(clipPath);
  if (stripped != clipPath && Resources::Exists<AudioClip>(stripped)) {
    if (auto clip = Resources::Load<AudioClip>(stripped)) {
      Log::Info(std::string(kName) + " LoadClip() : check clip path " + clipPath);
      // The clip is stored under the path as given, blanks included, so the next request with the
      // same text is answered from the cache without trimming.
      _cachedClips[clipPath] = clip;
      return clip;
    }
  }
  Log::Info(std::string(kName) + " LoadClip() : clip cannot be found " + clipPath);
  return nullptr;
}

void AudioManager::SetVolumeBGM(float bgm) {
  if (VolumeBGM == bgm) return;
  VolumeBGM = bgm;
  // Music plays at 0.8 of the setting, here and in PlayBGM alike: a setting of 0.5 gives a source
  // volume of 0.4.
  if (_bgmAudioSource != nullptr) _bgmAudioSource->volume = bgm * 0.8f;
}

void AudioManager::PlayBGM(const std::string& clipPath, bool isFade) {
  // Asking for the track that is already current lets it run on instead of restarting it.
  if (_currentBGM == clipPath) return;
  Log::Info(std::string(kName) + " PlayBGM() : " + clipPath + " " + (isFade ? "True" : "False"));
  _currentBGM = clipPath;
  auto clip = LoadClip(clipPath);
  if (_bgmAudioSource->clip != clip) {
    if (_bgmAudioSource->isPlaying()) _bgmAudioSource->Stop();
    _bgmAudioSource->clip = clip;
    _bgmAudioSource->loop = true;
  } else if (_bgmAudioSource->isPlaying()) {
    return;
  }
  PlayAudioSource(_bgmAudioSource, VolumeBGM * 0.8f, isFade);
}

void AudioManager::PlayAudioSource(AudioSource* source, float volume, bool isFade) {
  // Play has to come first, because StartFade ignores a source that is not playing.
  source->Play();
  if (!isFade) {
    source->volume = volume;
  } else {
    source->volume = 0.0f;
    StartFade(source, volume, kFadeSeconds);
  }
}

void AudioManager::StopBGM(bool isFade) {
  if (!_bgmAudioSource->clip || !_bgmAudioSource->isPlaying()) return;
  _currentBGM.clear();
  if (!isFade) {
    _bgmAudioSource->Stop();
  } else {
    StartFade(_bgmAudioSource, 0.0f, kFadeSeconds);
  }
}

void AudioManager::PauseBGM() {
  Log::Info(std::string(kName) + " PauseBGM");
  if (_bgmAudioSource == nullptr) return;
  Log::Info(std::string(kName) + " PauseBGM2");
  if (_bgmAudioSource->isPlaying()) {
    Log::Info(std::string(kName) + " PauseBGM3");
    _bgmAudioSource->Pause();
  }
}

void AudioManager::UnPauseBGM() {
  Log::Info(std::string(kName) + " UnPauseBGM");
  if (_bgmAudioSource == nullptr) return;
  Log::Info(std::string(kName) + " UnPauseBGM 2");
  _bgmAudioSource->UnPause();
}

// A fade replaces any fade running on the same source; on completion a source left
// nearly silent is stopped.
void AudioManager::StartFade(AudioSource* source, float targetVolume, float duration) {
  if (source == nullptr || !source->clip || !source->isPlaying()) return;
  // The tween below is given the source as its target, which is how a later fade finds and ends it
  // here. Two fades at once would both write the volume.
  Tweens::Kill(source);
  Tweens::To([source] { return source->volume; }, [source](const float& v) { source->volume = v; }, targetVolume,
             duration)
      .SetTarget(source)
      .SetLink(source)
      .OnComplete([source] {
        if (source->volume < 0.1f) source->Stop();
      });
}

void AudioManager::PlaySFX(const std::string& clipPath, float delay, float pan, bool loop) {
  if (VolumeSFX <= 0.01f) return;
  // Offsets of 12 or more to either side are dropped, so the division below stays strictly between
  // -1 and 1.
  if (pan != 0.0f && (pan <= -_MaxSfxRange || pan >= _MaxSfxRange)) return;
  auto clip = LoadClip(clipPath);
  if (!clip) return;
  float volume = VolumeSFX * 0.9f;
  const float stereoPan = pan == 0.0f ? 0.0f : pan / _MaxSfxRange;
  if (pan <= -_MinSfxRange || pan >= _MinSfxRange) {
    // The curve exceeds 1 until an offset of about 5.7, so the clamp leaves the volume whole up to
    // there. At offset 9 the pan is 0.75 and the factor about 0.554, which takes a volume of 0.9
    // down to 0.1 + 0.8 * 0.554 = 0.54. Close to 12 the factor reaches 0 and the volume settles at
    // 0.1.
    const float factor = std::clamp(1.3049f - 1.335f * stereoPan * stereoPan, 0.0f, 1.0f);
    volume = 0.1f + (volume - 0.1f) * factor;
  }
  if (delay < 0.1f) {
    PlaySFXClip(clip, volume, stereoPan, loop);
  } else {
    // Delayed requests are kept, as nothing in the game asks for one.
    _reservedSfxClips.push_back({delay, clip, volume, stereoPan});
  }
}

void AudioManager::PlaySFXClip(const std::shared_ptr<AudioClip>& clip, float volume, float pan, bool loop) {
  AudioSource* chosen = nullptr;
  // An idle source that already holds the clip is preferred; failing that, the second loop loads
  // the clip into the first idle source.
  for (AudioSource* s : _sfxAudioSource) {
    if (!s->isPlaying() && s->clip == clip) {
      chosen = s;
      break;
    }
  }
  if (chosen == nullptr) {
    for (AudioSource* s : _sfxAudioSource) {
      if (!s->isPlaying()) {
        chosen = s;
        chosen->clip = clip;
        break;
      }
    }
  }
  if (chosen == nullptr) return;  // all twelve busy: dropped
  // Sources are reused and keep the values of their last effect, so pan, volume and loop are set
  // again for each play.
  chosen->panStereo = pan;
  chosen->volume = volume;
  chosen->loop = loop;
  chosen->Play();
}

void AudioManager::StopSFX(const std::string& clipPath) {
  if (clipPath.empty()) {
    StopSFXAll();
    return;
  }
  auto clip = LoadClip(clipPath);
  for (AudioSource* s : _sfxAudioSource) {
    if (s->isPlaying() && s->clip == clip) s->Stop();
  }
}

void AudioManager::StopSFXAll() {
  for (AudioSource* s : _sfxAudioSource) {
    if (s->isPlaying()) s->Stop();
  }
}

bool AudioManager::IsPlayingSFX(const std::string& clipPath) { return GetSFX(clipPath) != nullptr; }

AudioSource* AudioManager::GetSFX(const std::string& clipPath) {
  // The lookup goes through LoadClip, so asking about a clip that is not cached yet loads it.
  auto clip = LoadClip(clipPath);
  if (!clip) return nullptr;
  for (AudioSource* s : _sfxAudioSource) {
    if (s->isPlaying() && s->clip == clip) return s;
  }
  return nullptr;
}

void AudioManager::Cleanse() {
  for (AudioSource* s : _sfxAudioSource) {
    s->Stop();
    // The sources hold shared pointers too, so clearing the cache alone would keep these clips in
    // memory.
    s->clip = nullptr;
  }
  _cachedClips.clear();
  _reservedSfxClips.clear();
}

}  // namespace dm::game
