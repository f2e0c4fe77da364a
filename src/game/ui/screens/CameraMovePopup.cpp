/*
 * Circles the main camera around a target point that travels between the missions while the popup
 * is open. Initialize finds the camera, puts the target at the bus and starts an endless tween;
 * its update callback calls PlaceCamera, which turns the orbit and aims the camera at the target.
 * The close button and the back key both end in Close, which destroys the popup and then runs the
 * exit callback.
 */
#include "game/ui/screens/CameraMovePopup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"

namespace dm::game {

namespace {
template <class T>
T* ComponentAt(const Transform* root, const char* path) {
  Transform* t = root != nullptr ? root->Find(path) : nullptr;
  if (t == nullptr && root != nullptr) t = root->FindDeep(path);
  return t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

Transform* CameraMovePopup::cameraTarget() const {
  GameObject* target = _cameraTarget.get();
  return target != nullptr ? target->transform() : nullptr;
}

void CameraMovePopup::SetChild() {
  Transform* root = transform();
  _imgBg = ComponentAt<Image>(root, "imgBg");
  _lblComment = ComponentAt<Text>(root, "imgBg/lblComment");
  Button* close = ComponentAt<Button>(root, "imgBg/btnClose");
  // SetChild runs on every Initialize, so the listener is added only for a button not yet bound;
  // otherwise one click would call the handler several times.
  if (close != nullptr && _btnClose.get() != close) {
    Ref<CameraMovePopup> self(this);
    close->onClick.AddListener([self] {
      if (CameraMovePopup* popup = self.get()) popup->OnClickClose();
    });
  }
  _btnClose = close;
  Transform* target = root->Find("CameraTarget");
  if (target == nullptr) {
    // The circled point is an empty object; make it when the template has none.
    target = GameObject::Create("CameraTarget", root)->transform();
  }
  _cameraTarget = target->gameObject();
}

void CameraMovePopup::Initialize(const Options& options) {
  options.TryGet("exit", _exitCallback);
  // Must precede the target lookup below, which is used without a null check.
  SetChild();
  _closed = false;
  GameObject* cameraObject = GameObject::Find("MainCamera");
  _camera = cameraObject != nullptr ? cameraObject->GetComponent<Camera>() : nullptr;
  if (_camera.get() == nullptr) Log::Warning("CameraMovePopup: no MainCamera to move");

  Transform* target = cameraTarget();
  GameObject* player = GameObject::Find("Player");
  if (player != nullptr && player->transform()->childCount() > 0) {
    const glm::vec3 bus = player->transform()->GetChild(0)->position();
    target->SetPosition({bus.x, 0.0f, bus.z});
  }
  std::vector<glm::vec3> waypoints;
  if (GameObject* missions = GameObject::Find("MissionObject")) {
    for (Transform* mission : missions->transform()->children()) {
      glm::vec3 p = mission->position();
      p.y = 0.0f;
      waypoints.push_back(p);
    }
  }

  // An earlier endless tween would otherwise keep running beside the new one.
  if (_path) _path.Kill();
  Ref<CameraMovePopup> self(this);
  const auto follow = [self] {
    if (CameraMovePopup* popup = self.get()) popup->PlaceCamera(Time::unscaledDeltaTime());
  };
  // Three missions take three times kSecondsPerWaypoint one way, and the yoyo loop needs as long
  // to return.
  _pathSeconds = static_cast<float>(waypoints.size()) * kSecondsPerWaypoint;
  // The empty tween moves nothing; it exists so that OnUpdate keeps turning the camera.
  if (waypoints.empty()) {
    // Nothing to visit: the camera circles the bus where it stands.
    _path = Tweens::Float(0.0f, 1.0f, kSecondsPerWaypoint, [](float) {});
  } else {
    _path = DOPath(target, waypoints, _pathSeconds, PathType::CatmullRom, PathMode::Full3D, 10);
  }
  _path.SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetUpdate(true).SetLink(gameObject()).OnUpdate(follow);
  // Places the camera at once, without turning it, instead of waiting for the first tween update.
  PlaceCamera(0.0f);
}

void CameraMovePopup::PlaceCamera(float unscaledDelta) {
  Camera* camera = _camera.get();
  Transform* target = cameraTarget();
  if (camera == nullptr || target == nullptr) return;
  const float twoPi = glm::two_pi<float>();
  yRot = std::clamp(yRot, kMinElevation, kMaxElevation);
  xRot = std::fmod(xRot + unscaledDelta * kTurnSpeed, twoPi);
  const glm::vec3 centre = target->position();
  // A point on a sphere of radius distance: yRot lifts it and xRot turns it around the target. At
  // xRot 0 the camera is on the target's +x side, a quarter turn later on its +z side.
  const glm::vec3 offset{distance * std::cos(yRot) * std::cos(xRot), distance * std::sin(yRot),
                         distance * std::cos(yRot) * std::sin(xRot)};
  Transform* cameraTransform = camera->transform();
  cameraTransform->SetPosition(centre + offset);
  cameraTransform->LookAt(centre);
}

void CameraMovePopup::OnClickClose() {
  if (!CanHandle()) return;
  Log::Info("OnClickClose");
  if (Button* button = _btnClose.get()) MyUtils::PlayClickAction(button->transform());
  Close();
}

void CameraMovePopup::BackKeyAction() { Close(); }

void CameraMovePopup::Close() {
  // Further close requests do nothing until Initialize clears the flag.
  if (_closed) return;
  _closed = true;
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  // The callback may outlive this popup, which is destroyed by the hide.
  LambdaFunc exit = _exitCallback;
  UIManager::Instance()->Hide(GetViewName(), true);
  // Runs after the hide, so the callback finds this popup already off the stack.
  if (exit) exit();
}

void CameraMovePopup::OnDestroy() {
  if (_path) _path.Kill();
}

}  // namespace dm::game
