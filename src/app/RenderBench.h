#pragma once
// `draymarch --bench-render stage:N --frames F`: plays the stage in the window with the
// autopilot driving and the frame-rate cap off, times F frames in the default orbit view
// and F frames in the cockpit view (after a short warm-up in each), and prints frames per
// second and the frame-time median, 99th percentile and maximum, whole and split into
// logic, render and swap. While it measures, the render phase ends with a glFinish so the
// GL driver's shading counts as render time rather than hiding in the swap. A "cpu" row
// gives the main thread's CPU time a frame: with the driver drawing on that thread
// (LP_NUM_THREADS=0 for Mesa's software GL) it is the frame's whole work, a figure that
// other load on a shared machine hardly moves.
#include <string>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/platform/AppLoop.h"

namespace dm::app {

class RenderBench : public RuntimeSystem {
 public:
  enum class Phase { WaitForPlay, OrbitWarmUp, Orbit, CockpitWarmUp, Cockpit, Done };

  explicit RenderBench(int framesPerView) : framesPerView_(framesPerView) {}

  void PostLateUpdate() override;
  void Render() override;
  // Hand every shown frame's timings here (AppLoop::SetAfterFrame).
  void OnFrame(const FrameTimings& timings);

  // The report: one block per view that got frames; a line saying why when none did.
  std::string Report(const std::string& stageName) const;
  bool complete() const { return phase_ == Phase::Done; }

 private:
  struct ViewSamples {
    std::vector<FrameTimings> frames;
    std::vector<double> threadCpu;  // seconds of main-thread CPU a frame
    long long drawCalls = 0;
    long long uiDrawCalls = 0;
    long long cameras = 0;
  };
  bool SetCameraType(int type);
  bool Measuring() const { return phase_ == Phase::Orbit || phase_ == Phase::Cockpit; }
  void Advance(Phase next);

  int framesPerView_ = 0;
  Phase phase_ = Phase::WaitForPlay;
  int phaseFrames_ = 0;
  float waited_ = 0.0f;
  double lastThreadCpu_ = -1.0;
  ViewSamples orbit_;
  ViewSamples cockpit_;
};

// Frame-time figures of a set of samples, in milliseconds.
struct FrameTimeSummary {
  double median = 0.0;
  double p99 = 0.0;
  double max = 0.0;
};
FrameTimeSummary SummariseMilliseconds(std::vector<double> seconds);

}  // namespace dm::app
