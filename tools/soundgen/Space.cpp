/*
 * Adds echo and room sound to rendered audio. A room sends a mono sum through eight parallel comb
 * filters per side, then through four all-pass filters in series. RoomLoop and EchoLoop run their
 * input twice and keep the second pass, so the tail of a loop's end is already sounding at its
 * start; RoomOneShot instead extends the clip with silence for the tail to ring in.
 */
#include "Space.h"

#include <array>
#include <cmath>

namespace dm::soundgen {

namespace {

// Delay lengths tuned at 44.1 kHz; mutually prime so the echoes do not pile up.
constexpr std::array<int, 8> kCombLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassLengths{556, 441, 341, 225};
// Makes each right-hand delay 23 samples longer than its left twin, 1139 against 1116 for the
// first comb, so a mono input comes out as two different tails.
constexpr int kStereoSpread = 23;
constexpr float kInputGain = 0.015f;

class Comb {
 public:
  explicit Comb(int length) : buffer_(static_cast<std::size_t>(length), 0.0f) {}
  // The slot is read before it is overwritten, so a sample returns after exactly one buffer
  // length. The feedback passes a one-pole low-pass: higher damping dulls each repeat more, and
  // feedback must stay below 1 for the tail to die away.
  float Process(float input, float feedback, float damping) {
    const float output = buffer_[index_];
    store_ = output * (1.0f - damping) + store_ * damping;
    buffer_[index_] = input + store_ * feedback;
    if (++index_ == buffer_.size()) index_ = 0;
    return output;
  }

 private:
  std::vector<float> buffer_;
  std::size_t index_ = 0;
  float store_ = 0.0f;
};

class Allpass {
 public:
  explicit Allpass(int length) : buffer_(static_cast<std::size_t>(length), 0.0f) {}
  // A single 1 comes out at once as -1, then after each buffer length as 1, 0.5, 0.25 and so on.
  float Process(float input) {
    const float delayed = buffer_[index_];
    buffer_[index_] = input + delayed * 0.5f;
    if (++index_ == buffer_.size()) index_ = 0;
    return delayed - input;
  }

 private:
  std::vector<float> buffer_;
  std::size_t index_ = 0;
};

class Room {
 public:
  explicit Room(const RoomSettings& settings)
      : feedback_(static_cast<float>(settings.size)), damping_(static_cast<float>(settings.damping)) {
    for (const int length : kCombLengths) {
      combsLeft_.emplace_back(length);
      combsRight_.emplace_back(length + kStereoSpread);
    }
    for (const int length : kAllpassLengths) {
      allpassLeft_.emplace_back(length);
      allpassRight_.emplace_back(length + kStereoSpread);
    }
    const float width = static_cast<float>(settings.width);
    // Width 1 gives 1 and 0, keeping the sides apart; width 0 gives 0.5 and 0.5, the same mono
    // tail on both.
    wet1_ = (width / 2.0f + 0.5f);
    wet2_ = ((1.0f - width) / 2.0f);
  }

  void Process(float inLeft, float inRight, float& outLeft, float& outRight) {
    const float input = (inLeft + inRight) * kInputGain;
    float left = 0.0f;
    float right = 0.0f;
    for (std::size_t i = 0; i < combsLeft_.size(); ++i) {
      left += combsLeft_[i].Process(input, feedback_, damping_);
      right += combsRight_[i].Process(input, feedback_, damping_);
    }
    for (std::size_t i = 0; i < allpassLeft_.size(); ++i) {
      left = allpassLeft_[i].Process(left);
      right = allpassRight_[i].Process(right);
    }
    outLeft = left * wet1_ + right * wet2_;
    outRight = right * wet1_ + left * wet2_;
  }

 private:
  std::vector<Comb> combsLeft_;
  std::vector<Comb> combsRight_;
  std::vector<Allpass> allpassLeft_;
  std::vector<Allpass> allpassRight_;
  float feedback_ = 0.0f;
  float damping_ = 0.0f;
  float wet1_ = 1.0f;
  float wet2_ = 0.0f;
};

}  // namespace

Stereo RoomLoop(const Stereo& input, const RoomSettings& settings) {
  Room room(settings);
  Stereo wet(input.Frames());
  float left = 0.0f;
  float right = 0.0f;
  // First pass only fills the room with the loop's end; the second pass is kept.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < input.Frames(); ++i) {
      room.Process(input.left[i], input.right[i], left, right);
      if (pass == 1) {
        wet.left[i] = left;
        wet.right[i] = right;
      }
    }
  }
  return wet;
}

// Both sides are fed the same sample and averaged back to mono, and the result is longer than the
// dry input by the tail.
Signal RoomOneShot(const Signal& dry, double wet, double tailSeconds, const RoomSettings& settings) {
  Room room(settings);
  Signal out(dry.size() + SampleCount(tailSeconds), 0.0f);
  float left = 0.0f;
  float right = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float input = i < dry.size() ? dry[i] : 0.0f;
    room.Process(input, input, left, right);
    out[i] = input + static_cast<float>(wet) * 0.5f * (left + right);
  }
  return out;
}

Stereo EchoLoop(const Signal& send, double delaySeconds, double feedback) {
  const std::size_t frames = send.size();
  Stereo out(frames);
  const std::size_t delay = SampleCount(delaySeconds);
  // A delay of zero, or one as long as the loop or longer, yields silence and not an error.
  if (frames == 0 || delay == 0 || delay >= frames) return out;
  std::vector<float> lineLeft(delay, 0.0f);
  std::vector<float> lineRight(delay, 0.0f);
  Svf darkenLeft;
  Svf darkenRight;
  darkenLeft.Set(3500.0, 0.6);
  darkenRight.Set(3500.0, 0.6);
  std::size_t index = 0;
  const float fb = static_cast<float>(feedback);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < frames; ++i) {
      const float fromLeft = lineLeft[index];
      const float fromRight = lineRight[index];
      // The send enters on the left; each side feeds the other, so repeats bounce.
      lineLeft[index] = darkenLeft.Low(send[i] + fromRight * fb);
      // With feedback 0.35 and the filters ignored, a 1 in the send is heard left at 1, right at
      // 0.35, then left at 0.1225, one delay apart.
      lineRight[index] = darkenRight.Low(fromLeft * fb);
      if (++index == delay) index = 0;
      if (pass == 1) {
        out.left[i] = fromLeft;
        out.right[i] = fromRight;
      }
    }
  }
  return out;
}

}  // namespace dm::soundgen
