#pragma once
// No window, no GL, no waiting: every frame stands for a fixed 1/60 s, so a headless run
// repeats exactly and runs as fast as the machine allows. Input comes only from injection.
#include "engine/platform/AppBackend.h"

namespace dm {

class HeadlessBackend : public AppBackend {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  bool Open() override;
  bool PollEvents() override { return true; }
  float FrameSeconds() override { return kFrameSeconds; }
  void Present() override {}
  void Close() override {}
  bool hasWindow() const override { return false; }
};

}  // namespace dm
