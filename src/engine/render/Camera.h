#pragma once
// A view into the world. The RenderSystem draws every enabled camera each frame: those
// with a target texture first (the bus mirrors), then the screen cameras by `depth`, low
// first, each over what the previous ones drew, as its clear flags say.
//
// Left-handed like the world: the camera looks along its object's +z with +y up; view and
// projection come from glm's LH functions. Screen positions are pixels with the origin at
// the bottom-left of the target (the screen, or the target texture), y up, as Input reports
// pointers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace dm {

class RenderTexture;

enum class CameraClearFlags {
  Skybox,      // the sky gradient of RenderSettings, and depth
  SolidColor,  // backgroundColor and depth
  Depth,       // depth only: draws over the cameras before it
  Nothing,
};

class Camera : public Component {
  DM_COMPONENT(Camera)

 public:
  // The enabled camera on an object named "MainCamera" or "Main Camera"; else the first
  // enabled camera drawing to the screen; null when there is none.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // Bit n set: objects on layer n are drawn.
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  // A camera with a target texture may draw only every n-th frame (a small mirror picture
  // that changes slowly); the texture keeps its last picture in between. Screen cameras
  // draw every frame whatever this says.
  int renderInterval = 1;
  // Normalised viewport inside the target: (0, 0, 1, 1) is all of it.
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};

  const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

  // Size of the target in pixels (the screen's drawable size, 1280 x 720 headless).
  int targetWidth() const;
  int targetHeight() const;
  // The viewport in pixels inside the target.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::mat4 worldToCameraMatrix() const;  // view
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // x, y in target pixels (bottom-left origin), z the distance in front of the camera
  // along its forward axis (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // x, y in 0..1 across the viewport, z as above.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  // The point at screen (x, y) that lies `screen.z` in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // From the near plane through screen pixel (x, y), away from the camera.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const { return ScreenPointToRay(glm::vec2(screen)); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Camera() override;
  void Fields(FieldVisitor& visitor) override;

  // Whether the renderer has drawn this camera's target since it was enabled.
  bool hasDrawnTarget() const { return hasDrawnTarget_; }
  void MarkTargetDrawn() { hasDrawnTarget_ = true; }

 private:
  void Unregister();
  std::shared_ptr<RenderTexture> targetTexture_;
  bool registered_ = false;
  bool hasDrawnTarget_ = false;
};

bool ParseClearFlags(const std::string& text, CameraClearFlags& out);
const char* ClearFlagsName(CameraClearFlags flags);

}  // namespace dm
