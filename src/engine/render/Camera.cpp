/*
 * Keeps a list of enabled cameras and turns each camera's transform, lens and viewport into
 * matrices, screen points and rays. Cameras join the list in OnEnable and leave on disable,
 * destroy or destruction, so the raw pointers in it don't outlive them. The conversions build on
 * pixelRect, which follows the target texture or, without one, the drawable. Fields loads and
 * saves the settings through one path.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/json/FieldVisitor.h"
#include "engine/math/MathUtil.h"
#include "engine/render/AssetReference.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/ResourcePath.h"

namespace dm {
namespace {

// Owns none of the cameras; the order is that of enabling, which decides ties in main().
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

// Ignores case and leaves out untouched on failure, which lets Fields keep the old value.
bool ParseClearFlags(const std::string& text, CameraClearFlags& out) {
  const std::string lower = ToLowerAscii(text);
  if (lower == "skybox") {
    out = CameraClearFlags::Skybox;
  } else if (lower == "solidcolor" || lower == "color") {
    out = CameraClearFlags::SolidColor;
  } else if (lower == "depth" || lower == "depthonly") {
    out = CameraClearFlags::Depth;
  } else if (lower == "nothing") {
    out = CameraClearFlags::Nothing;
  } else {
    return false;
  }
  return true;
}

// These spellings are ones ParseClearFlags accepts, so a saved value reads back. A value outside
// the enum is named Skybox.
const char* ClearFlagsName(CameraClearFlags flags) {
  switch (flags) {
    case CameraClearFlags::Skybox: return "Skybox";
    case CameraClearFlags::SolidColor: return "SolidColor";
    case CameraClearFlags::Depth: return "Depth";
    case CameraClearFlags::Nothing: return "Nothing";
  }
  return "Skybox";
}

// A name match wins over the whole list before the first camera drawing to the screen is
// considered. Disabled cameras are not found, and the result is null when neither search succeeds.
Camera* Camera::main() {
  const auto& cameras = Registry();
  for (Camera* c : cameras) {
    const std::string& n = c->gameObject()->name();
    if (n == "MainCamera" || n == "Main Camera") return c;
  }
  for (Camera* c : cameras) {
    if (!c->targetTexture_) return c;
  }
  return nullptr;
}

// This is the live list: enabling or disabling a camera while iterating over it can invalidate the
// iterators.
const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

void Camera::OnEnable() {
  // A mirror shown again must not show the picture from when it was last on.
  hasDrawnTarget_ = false;
  if (!registered_) {
    Registry().push_back(this);
    registered_ = true;
  }
}

// Runs up to three times for one camera, so the flag ends repeat calls early. The erase keeps the
// others in order.
void Camera::Unregister() {
  if (!registered_) return;
  auto& cameras = Registry();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
  registered_ = false;
}

void Camera::OnDisable() { Unregister(); }
void Camera::OnDestroy() { Unregister(); }
Camera::~Camera() { Unregister(); }

int Camera::targetWidth() const {
  return targetTexture_ ? targetTexture_->width() : GraphicsDevice::drawableWidth();
}

int Camera::targetHeight() const {
  return targetTexture_ ? targetTexture_->height() : GraphicsDevice::drawableHeight();
}

// Clamps the edges rather than the width, so a part hanging off the target is cut away. On an 800
// pixel target, x = -0.25 with width 0.5 gives 0 to 200, not 0 to 400.
Rect Camera::pixelRect() const {
  const float w = static_cast<float>(targetWidth());
  const float h = static_cast<float>(targetHeight());
  const float x0 = Clamp01(rect.x) * w;
  const float y0 = Clamp01(rect.y) * h;
  const float x1 = Clamp01(rect.x + rect.width) * w;
  const float y1 = Clamp01(rect.y + rect.height) * h;
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

// An empty viewport reports 1, which keeps a zero out of the projection's division.
float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

// Left-handed, so view z grows forward; the point conversions return it as the distance ahead.
glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  const glm::vec3 eye = t->position();
  return glm::lookAtLH(eye, eye + t->forward(), t->up());
}

// Equal or swapped planes would break the depth range, so far is moved past near: 10 and 5 become
// 10 and 10.001. Depth maps to -1..1, as OpenGL expects.
glm::mat4 Camera::projectionMatrix() const {
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
  const float a = aspect();
  if (orthographic) {
    // The size is half the height: 5 at aspect 1.6 shows 16 by 10 units.
    const float h = std::max(orthographicSize, 1e-4f);
    return glm::orthoLH_NO(-h * a, h * a, -h, h, nearPlane, farPlane);
  }
  const float fov = Clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad;
  return glm::perspectiveLH_NO(fov, a, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // In perspective w is the view depth, so a point level with the eye would divide by zero; it
  // gets the centre instead. Points behind the eye come out mirrored, so callers must check that z
  // is positive.
  if (std::fabs(clip.w) < 1e-12f) return glm::vec3(0.5f, 0.5f, view.z);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return glm::vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  const Rect r = pixelRect();
  return glm::vec3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

// Undoes WorldToScreenPoint. screen.z is distance along the camera's forward axis, not a depth
// buffer value. With a 90 degree field of view, the top edge at z = 10 lies 10 units up.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const Rect r = pixelRect();
  const float nx = r.width > 0.0f ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
  const float ny = r.height > 0.0f ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
  const float a = aspect();
  glm::vec3 local(0.0f, 0.0f, screen.z);
  if (orthographic) {
    local.x = nx * orthographicSize * a;
    local.y = ny * orthographicSize;
  } else {
    const float halfHeight = std::tan(Clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
    local.x = nx * halfHeight * a * screen.z;
    local.y = ny * halfHeight * screen.z;
  }
  const Transform* t = transform();
  return t->position() + t->right() * local.x + t->up() * local.y + t->forward() * local.z;
}

// The ray starts on the near plane, not at the eye. Perspective offsets grow with depth, so two
// points one unit of depth apart give the direction through that pixel.
Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const glm::vec3 onNear = ScreenToWorldPoint(glm::vec3(screen, nearClipPlane));
  if (orthographic) return Ray(onNear, transform()->forward());
  const glm::vec3 onFar = ScreenToWorldPoint(glm::vec3(screen, nearClipPlane + 1.0f));
  return Ray(onNear, onFar - onNear);
}

void Camera::Fields(FieldVisitor& v) {
  std::string flags = ClearFlagsName(clearFlags);
  v.Field("clearFlags", flags);
  // On failure clearFlags is unchanged, so the warning can name the value kept.
  if (v.IsReading() && !ParseClearFlags(flags, clearFlags)) {
    Log::Warning("Camera on " + name() + ": unknown clearFlags \"" + flags + "\"; keeping " +
                 ClearFlagsName(clearFlags));
  }
  v.Field("backgroundColor", backgroundColor);
  // Goes through a signed integer with the bits intact: all layers on is stored as -1.
  std::int32_t mask = static_cast<std::int32_t>(cullingMask);
  v.Field("cullingMask", mask);
  cullingMask = static_cast<std::uint32_t>(mask);
  // Prefabs may name the layers instead of giving the bits (only read, never written).
  std::vector<std::string> layers;
  v.Field("cullingLayers", layers);
  if (v.IsReading()) {
    // Names replace the bits read above instead of adding to them: layers 0 and 8 give 1 | 256 =
    // 257. Unknown names are skipped, and an empty list leaves the mask alone.
    if (!layers.empty()) {
      std::uint32_t named = 0;
      for (const std::string& layerName : layers) {
        const int layer = Layers::NameToLayer(layerName);
        if (layer < 0) {
          Log::Warning("Camera on " + name() + ": unknown layer \"" + layerName + "\" in cullingLayers");
        } else {
          named |= 1u << layer;
        }
      }
      cullingMask = named;
    }
  }
  v.Field("fieldOfView", fieldOfView);
  v.Field("nearClipPlane", nearClipPlane);
  v.Field("farClipPlane", farClipPlane);
  v.Field("depth", depth);
  v.Field("renderInterval", renderInterval);
  // Zero or a negative interval becomes 1.
  if (renderInterval < 1) renderInterval = 1;
  v.Field("orthographic", orthographic);
  v.Field("orthographicSize", orthographicSize);
  glm::vec4 viewport(rect.x, rect.y, rect.width, rect.height);
  v.Field("rect", viewport);
  rect = Rect{viewport.x, viewport.y, viewport.z, viewport.w};
  std::string target = AssetReference(targetTexture_);
  v.Field("targetTexture", target);
  // Resolved only when reading, so saving leaves the shared texture pointer as it was. A name that
  // cannot be found gives null, and the camera then draws to the screen size.
  if (v.IsReading()) targetTexture_ = ResolveRenderTexture(target);
}

}  // namespace dm
