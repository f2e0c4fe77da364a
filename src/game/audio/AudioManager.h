/*
 * Declares the manager that holds the music source, the effect pool and the clip cache. Callers
 * use the public play, stop and volume methods, and the private helpers act on the sources. Until
 * Initialize has run, bgmSource returns null and sfxSources is empty.
 */
#pragma once
// All sound of the game: one music track at a time with optional fades, and short effects
// on a fixed pool of twelve sources. Other code names clips by resource path.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/MonoSingleton.h"

namespace dm {
class AudioClip;
class AudioSource;
class AudioListener;
}  // namespace dm

namespace dm::game {

class AudioManager : public MonoSingleton<AudioManager> {
 public:
  static constexpr int _MaxSfxCount = 12;
  // From this offset PlaySFX applies its falloff curve; from _MaxSfxRange on it drops the effect.
  static constexpr float _MinSfxRange = 4.0f;
  static constexpr float _MaxSfxRange = 12.0f;
  static constexpr int _CachedClipLimit = 30;
  static constexpr float kFadeSeconds = 1.2f;

  // A delayed effect as PlaySFX stores it, with volume and pan already worked out.
  struct ClipInfo {
    float delay = 0.0f;
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pan = 0.0f;
  };

  void Initialize() override;

  void SetVolumeBGM(float bgm);
  // Counts from the next PlaySFX; effects already sounding keep their volume.
  void SetVolumeSFX(float sfx) { VolumeSFX = sfx; }
  void SetPitch(float pitch) { Pitch = pitch; }
  void PlayBGM(const std::string& clipPath, bool isFade);
  void StopBGM(bool isFade);
  // Goes by the track name and not by the source: it stays true while the music is paused and
  // turns false as soon as a fade-out begins.
  bool IsPlayingBGM() const { return !_currentBGM.empty(); }
  void PauseBGM();
  void UnPauseBGM();
  void PlaySFX(const std::string& clipPath, float delay, float pan, bool loop);
  void StopSFX(const std::string& clipPath);
  void StopSFXAll();
  bool IsPlayingSFX(const std::string& clipPath);
  AudioSource* GetSFX(const std::string& clipPath);
  void Cleanse();

  std::shared_ptr<AudioClip> LoadClip(const std::string& clipPath);

  // For tests and the pause popup.
  AudioSource* bgmSource() const { return _bgmAudioSource; }
  const std::vector<AudioSource*>& sfxSources() const { return _sfxAudioSource; }
  const std::vector<ClipInfo>& reservedClips() const { return _reservedSfxClips; }

  float VolumeBGM = 1.0f;
  float VolumeSFX = 1.0f;
  float Pitch = 1.0f;

 private:
  void PlayAudioSource(AudioSource* source, float volume, bool isFade);
  void StartFade(AudioSource* source, float targetVolume, float duration);
  void PlaySFXClip(const std::shared_ptr<AudioClip>& clip, float volume, float pan, bool loop);

  AudioListener* _audioListener = nullptr;
  GameObject* _bgmContainer = nullptr;
  GameObject* _sfxContainer = nullptr;
  // Path of the track last asked for, empty after StopBGM has taken effect.
  std::string _currentBGM;
  AudioSource* _bgmAudioSource = nullptr;
  std::vector<AudioSource*> _sfxAudioSource;
  // Keyed by the path exactly as the caller wrote it.
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> _cachedClips;
  std::vector<ClipInfo> _reservedSfxClips;
};

}  // namespace dm::game
