/*
 * Times frames in two camera views and turns the samples into a text report. PostLateUpdate moves
 * through the phases, from waiting for play to a warm-up and a timed stretch for each view, and
 * then asks the runtime to quit. OnFrame stores the timings of each frame in the set of the view
 * being timed, and PostLateUpdate counts that set to decide when to move on. Report works from the
 * two sets, also when the run ended early.
 */
#include "app/RenderBench.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIRenderSystem.h"
#include "game/stage/GameView.h"
#include "game/vehicle/CameraControlButton.h"

namespace dm::app {
namespace {

// Frames before each view is timed: the camera settles and the first draws compile.
constexpr int kOrbitWarmUpFrames = 60;
constexpr int kCockpitWarmUpFrames = 30;
// Wall seconds to wait for the stage to reach play.
constexpr float kStartTimeout = 120.0f;
constexpr int kOrbitCameraType = 1;
constexpr int kCockpitCameraType = 3;

// CPU time of the calling thread, without the time it sleeps or waits. Only differences between
// readings on the same thread mean anything, so OnFrame has to be called from one thread
// throughout.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

game::CameraControlButton* FindCameraControl() {
  return Runtime::Get().FindObjectOfType<game::CameraControlButton>();
}

}  // namespace

// Takes its own copy because it sorts. An empty set gives zeros.
FrameTimeSummary SummariseMilliseconds(std::vector<double> seconds) {
  FrameTimeSummary s;
  if (seconds.empty()) return s;
  std::sort(seconds.begin(), seconds.end());
  const size_t n = seconds.size();
  s.median = n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2.0;
  // Nearest rank: the smallest sample that at least 99 % of the samples do not exceed.
  const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
  // With 600 samples the rank is 594, so index 593 is read; with 10 samples it is 10, which is the
  // maximum.
  s.p99 = seconds[std::clamp<size_t>(rank, 1, n) - 1];
  s.max = seconds.back();
  s.median *= 1000.0;
  s.p99 *= 1000.0;
  s.max *= 1000.0;
  return s;
}

// False when there is no camera button yet or the type has not come up after four presses; the
// limit keeps an unreachable type from looping forever.
bool RenderBench::SetCameraType(int type) {
  game::CameraControlButton* control = FindCameraControl();
  if (control == nullptr) return false;
  // The in-game way: the camera button cycles the types, and the view redraws its mirrors.
  for (int presses = 0; presses < 4 && control->GetCameraType() != type; ++presses) control->ChangeCameraStatus();
  return control->GetCameraType() == type;
}

void RenderBench::Advance(Phase next) {
  phase_ = next;
  phaseFrames_ = 0;
}

void RenderBench::PostLateUpdate() {
  ++phaseFrames_;
  switch (phase_) {
    case Phase::WaitForPlay: {
      GameObject* viewObject = GameObject::Find(game::GameView::GetViewName());
      const game::GameView* view = viewObject != nullptr ? viewObject->GetComponent<game::GameView>() : nullptr;
      // SetCameraType stands last so the button is pressed only once the stage is in play. If it
      // fails, the next frame tries again and the time counts towards the timeout.
      if (view != nullptr && view->gamePhase() == game::GamePhase::GP_PLAYING && SetCameraType(kOrbitCameraType)) {
        Advance(Phase::OrbitWarmUp);
        return;
      }
      // Unscaled time, so a changed or stopped game clock does not hold up the timeout.
      waited_ += Time::unscaledDeltaTime();
      if (waited_ > kStartTimeout) {
        Advance(Phase::Done);
        Runtime::Get().Quit();
      }
      return;
    }
    case Phase::OrbitWarmUp:
      if (phaseFrames_ >= kOrbitWarmUpFrames) Advance(Phase::Orbit);
      return;
    case Phase::Orbit:
      // Counts stored samples rather than phaseFrames_, so the view ends only when OnFrame has
      // delivered them all.
      if (static_cast<int>(orbit_.frames.size()) >= framesPerView_) {
        SetCameraType(kCockpitCameraType);
        Advance(Phase::CockpitWarmUp);
      }
      return;
    case Phase::CockpitWarmUp:
      if (phaseFrames_ >= kCockpitWarmUpFrames) Advance(Phase::Cockpit);
      return;
    case Phase::Cockpit:
      if (static_cast<int>(cockpit_.frames.size()) >= framesPerView_) {
        Advance(Phase::Done);
        Runtime::Get().Quit();
      }
      return;
    case Phase::Done: return;
  }
}

void RenderBench::Render() {
  if (Measuring() && GraphicsDevice::IsAvailable()) glFinish();
}

void RenderBench::OnFrame(const FrameTimings& timings) {
  const double cpu = ThreadCpuSeconds();
  // The reading is renewed in every phase, even when nothing is stored. Otherwise the first timed
  // frame would be charged with the CPU time of the whole warm-up. A negative last reading means
  // there was none before.
  const double cpuThisFrame = lastThreadCpu_ >= 0.0 ? cpu - lastThreadCpu_ : 0.0;
  lastThreadCpu_ = cpu;
  if (!Measuring()) return;
  ViewSamples& view = phase_ == Phase::Orbit ? orbit_ : cockpit_;
  if (static_cast<int>(view.frames.size()) >= framesPerView_) return;
  view.frames.push_back(timings);
  view.threadCpu.push_back(cpuThisFrame);
  // Sums over the timed frames; Report divides them by the frame count.
  view.drawCalls += RenderSystem::Get()->stats().drawCalls;
  view.cameras += RenderSystem::Get()->stats().cameras;
  view.uiDrawCalls += UIRenderSystem::Get()->lastDrawCalls();
}

std::string RenderBench::Report(const std::string& stageName) const {
  std::string out;
  char line[256];
  const auto block = [&](const char* name, const ViewSamples& v) {
    if (v.frames.empty()) return;
    std::vector<double> total, logic, render, swap;
    double sum = 0.0;
    for (const FrameTimings& f : v.frames) {
      total.push_back(f.total());
      logic.push_back(f.logic);
      render.push_back(f.render);
      swap.push_back(f.swap);
      sum += f.total();
    }
    const double n = static_cast<double>(v.frames.size());
    // The rate is frames divided by total time, not a mean of per-frame rates: frames of 10 ms and
    // 30 ms give 2 / 0.04 = 50 fps.
    std::snprintf(line, sizeof(line), "bench-render %s %s: %zu frames, %.1f fps (%.2f cameras, %.0f draw calls, %.0f UI draw calls a frame)\n",
                  stageName.c_str(), name, v.frames.size(), sum > 0.0 ? n / sum : 0.0,
                  static_cast<double>(v.cameras) / n, static_cast<double>(v.drawCalls) / n,
                  static_cast<double>(v.uiDrawCalls) / n);
    out += line;
    const auto row = [&](const char* part, std::vector<double> samples) {
      const FrameTimeSummary s = SummariseMilliseconds(std::move(samples));
      std::snprintf(line, sizeof(line), "  %-6s median %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", part, s.median, s.p99,
                    s.max);
      out += line;
    };
    row("frame", total);
    row("logic", logic);
    row("render", render);
    row("swap", swap);
    row("cpu", v.threadCpu);
  };
  block("orbit", orbit_);
  block("cockpit", cockpit_);
  if (orbit_.frames.empty()) out += "bench-render " + stageName + ": no frames timed (the stage never reached play)\n";
  // The cockpit count is enough to spot any early end, since that view is timed last and stays
  // empty if the orbit view was cut short.
  if (!orbit_.frames.empty() && static_cast<int>(cockpit_.frames.size()) < framesPerView_) {
    out += "bench-render " + stageName + ": the run ended before every frame was timed\n";
  }
  return out;
}

}  // namespace dm::app
