#pragma once
// Draws every canvas over the rendered scene: world-space canvases through the main
// camera first, then the screen-space ones by sorting order, each widget in child order.
// Widgets become textured, coloured triangles, batched while the texture and the look
// (normal or greyscale) stay the same. A RuntimeSystem whose Render() runs after the
// RenderSystem's; nothing is drawn without a GL context.
#include <cstdint>
#include <memory>

#include "engine/core/RuntimeSystem.h"

namespace dm {

class UIRenderSystem : public RuntimeSystem {
 public:
  UIRenderSystem();
  ~UIRenderSystem() override;

  // The runtime's UI renderer, added when it has none.
  static UIRenderSystem* Get();

  void Render() override;
  // The same, when a test or tool wants the UI drawn now.
  void DrawAll();

  // Draw calls and triangles of the last frame drawn.
  int lastDrawCalls() const { return lastDrawCalls_; }
  int lastTriangles() const { return lastTriangles_; }

 private:
  struct GlState;
  bool EnsureGl();
  std::unique_ptr<GlState> gl_;
  int lastDrawCalls_ = 0;
  int lastTriangles_ = 0;
};

}  // namespace dm
