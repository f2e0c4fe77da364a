#pragma once
// A sound loaded from a WAV or OGG resource ("Sounds/SFX/Sn5"). Short sounds are decoded
// into the mixer when the audio device is open; long ones (music) are streamed from their
// file instead, since a minute of decoded music costs about 10 MiB. Its length is known
// either way, so playback state stays correct with no sound card at all.
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace dm {

class AudioClip {
 public:
  static std::vector<std::string> FileExtensions() { return {"wav", "ogg"}; }
  static std::shared_ptr<AudioClip> LoadFromFile(const std::string& file, const std::string& resourcePath);

  AudioClip() = default;
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  float length() const { return length_; }
  // Decoded samples for a mixer channel; null for a streamed clip or with no device.
  Mix_Chunk* chunk() const { return chunk_; }
  // The stream of a long clip, played on the mixer's one music stream; null otherwise.
  Mix_Music* music() const { return music_; }
  bool streamed() const { return music_ != nullptr; }

  // Clips longer than this many seconds stream from their file.
  static constexpr float kStreamAboveSeconds = 10.0f;

  // A clip of given length with no samples (tests of playback rules).
  static std::shared_ptr<AudioClip> CreateSilent(std::string name, float lengthSeconds);

 private:
  std::string name_;
  std::string path_;
  float length_ = 0.0f;
  Mix_Chunk* chunk_ = nullptr;
  Mix_Music* music_ = nullptr;
};

}  // namespace dm
