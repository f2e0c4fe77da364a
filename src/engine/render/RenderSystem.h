#pragma once
// The frame's 3D drawing, run in the Render phase after the end-of-frame destroys. With no
// GL context (headless) it does nothing; cameras, renderers, lights and particles keep
// working as data. The UI draws after it (ForwardRenderer.h lists the GL state it leaves);
// the platform back end swaps buffers last.
#include <memory>
#include <string>

#include "engine/core/RuntimeSystem.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/ImageFile.h"

namespace dm {

class RenderSystem : public RuntimeSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // The runtime's render system, added to Runtime::Get() when it has none.
  static RenderSystem* Get();

  void Render() override;

  // What the screen's back buffer holds now (call after the frame is drawn and before the
  // buffers are swapped): top row first, the drawable size. Empty without GL.
  ImageData ReadScreenPixels() const;
  // The same written as a PNG; false (and a log line) on failure.
  bool SaveScreenshot(const std::string& pngPath) const;

  // Figures of the last frame.
  const RenderStats& stats() const { return renderer_->stats(); }
  const StaticBatcher& batcher() const { return renderer_->batcher(); }

 private:
  std::unique_ptr<ForwardRenderer> renderer_;
};

}  // namespace dm
