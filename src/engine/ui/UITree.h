#pragma once
// The walk over every canvas that drawing and pointer hit tests share. Prepare fits the
// screen-space canvases to the window, brings every RectTransform in line and lays out
// the grids; Collect lists the widgets to draw, bottom first: canvases by sorting order
// (then in the order they were enabled), and inside each canvas in child order, parents
// before children, so later siblings and deeper children come on top.
#include <vector>

#include "engine/ui/Canvas.h"

namespace dm {

class Graphic;

struct UIDrawItem {
  Graphic* graphic = nullptr;
  float groupAlpha = 1.0f;     // what the canvas groups above give it
  bool blocksRaycasts = true;  // false under a group that lets pointers through
};

struct UILayer {
  Canvas* canvas = nullptr;  // the canvas that sorts this layer (a root, or one overriding)
  int sortingOrder = 0;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  float pixelsPerUnit = 1.0f;  // the root canvas's scale
  std::vector<UIDrawItem> items;
};

class UITree {
 public:
  // Uses the window size of Screen.
  static void Prepare();
  static void Prepare(int screenWidth, int screenHeight);
  // Layers sorted bottom to top, as the widgets stand now.
  static std::vector<UILayer> Collect();
  // Both in one walk (drawing and hit tests).
  static std::vector<UILayer> PrepareAndCollect();
};

}  // namespace dm
