#pragma once
// A sound loaded from a WAV or OGG resource ("Sounds/SFX/Sn5"). Its samples live in the
// mixer when the audio device is open; its length is known either way, so playback
// state stays correct with no sound card at all.
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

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
  Mix_Chunk* chunk() const { return chunk_; }

  // A clip of given length with no samples (tests of playback rules).
  static std::shared_ptr<AudioClip> CreateSilent(std::string name, float lengthSeconds);

 private:
  std::string name_;
  std::string path_;
  float length_ = 0.0f;
  Mix_Chunk* chunk_ = nullptr;
};

}  // namespace dm
