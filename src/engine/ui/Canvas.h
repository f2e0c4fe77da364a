#pragma once
// The root of a UI tree. A screen-space canvas covers the window: its rectangle is the
// reference size (1280 x 720 by default) scaled to the window by the scale-with-screen-size
// rule, which blends between matching the width (0) and the height (1) in log space, so a
// wider window gets a wider canvas at the same height when matching the height. Its world
// space is window pixels with the origin at the bottom-left, like pointer positions.
//
// A world-space canvas is placed by its Transform and drawn through the main camera.
// Canvases draw and take pointers by sorting order (higher on top); a canvas inside
// another canvas belongs to it unless it overrides the sorting. A disabled canvas hides
// its tree from drawing and from pointers.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace dm {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How scale-with-screen-size fits the reference rectangle: blend width and height by
// matchWidthOrHeight, or expand the canvas so the whole reference rectangle stays on screen
// (the scale follows whichever side is shorter relative to the reference; the canvas grows
// along the other).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Component {
  DM_COMPONENT(Canvas)

 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // A nested canvas with this set sorts on its own instead of with its parent canvas.
  bool overrideSorting = false;

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 1.0f;  // 0 matches the width, 1 the height
  float constantScaleFactor = 1.0f;  // for ConstantPixelSize

  // Enabled canvases on active objects, in the order they were enabled.
  static const std::vector<Canvas*>& allCanvases();

  // The canvas a widget belongs to: the nearest enabled canvas above it (or on it).
  static Canvas* Of(const GameObject* object);

  // True when no enabled canvas is above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Window pixels per canvas unit (1 for world-space canvases).
  float scaleFactor() const { return scaleFactor_; }
  RectTransform* rectTransform();
  // The sorting order this canvas draws with (its own, or its parent canvas's).
  int effectiveSortingOrder();
  // Draws and takes pointers as a layer of its own (root, or overriding the sorting).
  bool isSortingLayer() { return isRootCanvas() || overrideSorting; }

  // Fits a screen-space root canvas to a window of this many pixels (the UI does this
  // every frame; tests call it to try other window sizes).
  void FitToScreen(int screenWidth, int screenHeight);
  // The scale the scale-with-screen-size rule gives for a window size.
  static float ScaleFor(const glm::vec2& screen, const glm::vec2& reference, float matchWidthOrHeight);
  static float ExpandScaleFor(const glm::vec2& screen, const glm::vec2& reference);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Canvas() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  void Unregister();
  // A canvas enabled before it has a parent (while a template is being built) takes itself
  // for a root and drives its rectangle; once nested it gives the rectangle back as it was.
  struct UndrivenRect {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{0.0f};
    glm::vec3 localPosition{0.0f};
    glm::vec3 localScale{1.0f};
  };
  void DriveRect();
  void ReleaseRect();
  UndrivenRect undriven_;
  bool driving_ = false;
  RectTransform* rect_ = nullptr;
  Ref<RectTransform> registeredIn_;
  float scaleFactor_ = 1.0f;
  bool registered_ = false;
};

}  // namespace dm
