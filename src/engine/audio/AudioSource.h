#pragma once
// Plays one clip at a time on a mixer channel, with volume, stereo pan and loop; a
// streamed clip (music) plays on the mixer's music stream instead, without pan.
// Playback position advances with unscaled time, so it is unaffected by the game's time
// scale and behaves the same with or without a sound card.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm {

class AudioClip;

class AudioSource : public Component {
  DM_COMPONENT(AudioSource)

 public:
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float panStereo = 0.0f;  // -1 left .. 1 right
  bool loop = false;
  bool playOnAwake = false;
  bool ignoreListenerVolume = false;
  bool mute = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Playing and not paused.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  float time() const { return position_; }

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& v) override;

 private:
  friend class AudioSystem;
  void Advance(float seconds);
  void ApplyToChannel() const;
  void ReleaseChannel();

  std::string clipPath_;
  bool playing_ = false;
  bool paused_ = false;
  float position_ = 0.0f;
  int channel_ = -1;
  bool onMusic_ = false;  // playing a streamed clip on the music stream
};

// Where the game hears from; the game keeps exactly one.
class AudioListener : public Component {
  DM_COMPONENT(AudioListener)

 public:
  static float volume;  // master volume
};

}  // namespace dm
