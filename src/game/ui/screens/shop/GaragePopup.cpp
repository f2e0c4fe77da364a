/*
 * Shows the buses as a row of toggles, with a turning model of the picked one filmed by its own
 * camera into a picture. Initialize finds the widgets, marks the bus in use, then sets up camera
 * and spin, and ends in Refresh. Picking, buying and using a bus change the state and call Refresh
 * again, which redraws the popup from MainManager. _toggleIndex ties it together: the same number
 * indexes the toggles, the model names and MainManager's buses.
 */
#include "game/ui/screens/shop/GaragePopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Prefab.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/lobby/MainView.h"
#include "game/ui/screens/shop/ShopPopup.h"
#include "game/ui/screens/shop/ShopWidgets.h"

namespace dm::game {

namespace {

// The turntable stands far behind the screen so that no other camera of the lobby or the
// game sees it; its own camera films it into the picture of "objCar".
constexpr float kStageDepth = 5000.0f;
// Measured from the turntable, so the camera stands 6 above it at a depth of 5000 - 18.5 = 4981.5.
constexpr glm::vec3 kCameraOffset{0.0f, 6.0f, -18.5f};
constexpr float kCameraPitch = 11.5f;
constexpr float kCameraFov = 30.0f;
// The picture is filmed at twice its size on the reference canvas, so it stays sharp.
constexpr float kTextureScale = 2.0f;
constexpr const char* kCameraName = "CarCamera";

// Pads to the two digits used in the icon paths: 7 gives "07" and 12 gives "12".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void RefreshLobby() {
  if (MainView* lobby = UIManager::Instance()->GetView<MainView>()) lobby->Refresh();
}

// Checks the upper bound alone, so index must not be negative. Null for a missing toggle or child
// lets callers skip that part.
Transform* ToggleChild(Toggle* toggle, int index) {
  if (toggle == nullptr) return nullptr;
  Transform* t = toggle->transform();
  return index < t->childCount() ? t->GetChild(index) : nullptr;
}

}  // namespace

// The turntable is found by position, as objCar's first child. The camera is added under the same
// parent, so the turntable has to stay in front of it.
Transform* GaragePopup::turntable() const {
  GameObject* car = _objCar.get();
  if (car == nullptr || car->transform()->childCount() == 0) return nullptr;
  return car->transform()->GetChild(0);
}

// The model is the turntable's first child; ShowCarModel clears the table before adding one, so
// there is no older model ahead of it.
GameObject* GaragePopup::carModel() const {
  Transform* table = turntable();
  if (table == nullptr || table->childCount() == 0) return nullptr;
  return table->GetChild(0)->gameObject();
}

Camera* GaragePopup::carCamera() const { return _carCamera.get(); }

void GaragePopup::SetChild() {
  const Transform* root = transform();
  _imgBg = shop::Find<Image>(root, "imgBg");
  _imgPopup = shop::Find<Image>(root, "imgPopup");
  Transform* popup = shop::Child(root, "imgPopup");
  _imgTitle = shop::Find<Image>(popup, "imgTitle");
  _btnClose = shop::Find<Button>(popup, "btnClose");
  _imgGold = shop::Find<Image>(popup, "imgGold");
  _lblGold = shop::Find<Text>(shop::Child(popup, "imgGold"), "lblGold");
  _btnBuy = shop::Find<Button>(popup, "btnBuy");
  _lblBuy = shop::Find<Text>(shop::Child(popup, "btnBuy"), "lblBuy");
  _imgInUse = shop::Find<Image>(popup, "imgInUse");
  _btnUse = shop::Find<Button>(popup, "btnUse");
  _imgLock = shop::Find<Image>(popup, "imgLock");
  Transform* car = shop::Child(popup, "objCar");
  _objCar = car != nullptr ? car->gameObject() : nullptr;
  if (car == nullptr) Log::Warning("Shop template lacks objCar");

  // The callbacks hold a Ref and ask it on each call, so a click that arrives after the popup is
  // gone does nothing.
  Ref<GaragePopup> self(this);
  shop::Bind(_btnClose.get(), [self] {
    if (GaragePopup* garage = self.get()) garage->OnClickClose();
  });
  shop::Bind(_btnBuy.get(), [self] {
    if (GaragePopup* garage = self.get()) garage->OnClickBuy();
  });
  shop::Bind(_btnUse.get(), [self] {
    if (GaragePopup* garage = self.get()) garage->OnClickUse();
  });

  // Emptied first, so that binding again does not append a second set and shift the indices.
  _toggles.clear();
  Transform* panel = shop::Child(popup, "TogglePanel");
  _grdToggle = shop::Find<ToggleGroup>(popup, "TogglePanel");
  if (panel == nullptr) return;
  for (int j = 0; j < panel->childCount(); ++j) {
    Toggle* toggle = panel->GetChild(j)->gameObject()->GetComponent<Toggle>();
    // A missing Toggle is stored as null rather than left out, so that position j still means bus
    // j for those after it.
    _toggles.emplace_back(toggle);
    if (toggle == nullptr) {
      Log::Warning("GaragePopup: bus toggle " + std::to_string(j) + " has no Toggle");
      continue;
    }
    shop::Bind(toggle, [self, j](bool isOn) {
      if (GaragePopup* garage = self.get()) garage->OnToggleCar(j, isOn);
    });
    // The icon is looked up by name first, then by its usual place among the toggle's children.
    Transform* icon = toggle->transform()->Find("imgCar");
    if (icon == nullptr) icon = ToggleChild(toggle, kIconChild);
    if (Image* picture = icon != nullptr ? icon->gameObject()->GetComponent<Image>() : nullptr) {
      // Buses count from 0 but their pictures from 1: bus 0 takes the path ending in "01".
      picture->SetSpritePath(kIconPath + TwoDigits(j + 1));
    }
  }
}

// SetChild has to come first, since it fills _toggles and _objCar, which the later steps use.
// Refresh comes last, once the toggle of the bus in use is on.
void GaragePopup::Initialize(const Options& options) {
  SetChild();
  options.TryGet("exit", _exitCallback);
  _toggleIndex = MainManager::Instance()->GetCarIndex();
  if (_toggleIndex >= 0 && _toggleIndex < static_cast<int>(_toggles.size())) {
    // Set without notice, so that opening the garage does not run OnToggleCar with its click
    // sound.
    if (Toggle* inUse = _toggles[static_cast<size_t>(_toggleIndex)].get()) inUse->SetIsOnWithoutNotify(true);
  }
  EnsureCarCamera();
  StartSpin();
  Refresh();
}

void GaragePopup::StartSpin() {
  Transform* table = turntable();
  if (table == nullptr) {
    Log::Warning("GaragePopup: objCar has no turntable child");
    return;
  }
  // One spin at a time, however often the garage is opened.
  if (_spin) _spin.Kill();
  // Each loop starts from the angle where the last one ended, and the linear ease keeps the speed
  // even across the join, so the bus turns on without a jump.
  _spin = DOLocalRotate(table, glm::vec3(0.0f, kSpinDegrees, 0.0f), kSpinSeconds, RotateMode::FastBeyond360)
              .SetRelative()
              .SetEase(Ease::Linear)
              .SetLoops(-1, LoopType::Incremental)
              .SetUpdate(true)
              .SetLink(gameObject());
}

// Creates only what is missing: a camera object, its Camera and the texture are reused when they
// are already there, so a repeated call adds no second camera.
void GaragePopup::EnsureCarCamera() {
  GameObject* car = _objCar.get();
  Transform* table = turntable();
  if (car == nullptr || table == nullptr) return;
  table->SetLocalPosition({0.0f, 0.0f, kStageDepth});
  Transform* cameraObject = car->transform()->Find(kCameraName);
  if (cameraObject == nullptr) {
    cameraObject = GameObject::Create(kCameraName, car->transform())->transform();
    cameraObject->SetLocalPosition(glm::vec3(0.0f, 0.0f, kStageDepth) + kCameraOffset);
    cameraObject->SetLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
  }
  Camera* camera = cameraObject->gameObject()->GetComponent<Camera>();
  if (camera == nullptr) {
    camera = cameraObject->gameObject()->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    // Zero alpha leaves the picture transparent around the bus, so the popup behind it shows
    // through.
    camera->backgroundColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    // This camera films the UI layer alone, which is why ShowCarModel moves the model to that
    // layer.
    camera->cullingMask = Layers::GetMask({"UI"});
    camera->fieldOfView = kCameraFov;
    camera->farClipPlane = 200.0f;
  }
  _carCamera = camera;
  RawImage* picture = car->GetComponent<RawImage>();
  if (picture == nullptr) return;
  // The texture is made once, from the picture's size at that moment: a picture of 400 by 300 gets
  // 800 by 600.
  if (_carTexture == nullptr) {
    const glm::vec2 size = picture->rectTransform()->rect().size();
    _carTexture = RenderTexture::Create(static_cast<int>(size.x * kTextureScale), static_cast<int>(size.y * kTextureScale));
  }
  // The camera draws into the same texture that the picture shows; this pair is what puts the
  // model on the popup.
  camera->SetTargetTexture(_carTexture);
  picture->SetTexture(_carTexture);
}

void GaragePopup::Refresh() {
  MainManager* main = MainManager::Instance();
  const int inUse = main->GetCarIndex();
  for (size_t i = 0; i < _toggles.size(); ++i) {
    Toggle* toggle = _toggles[i].get();
    if (toggle == nullptr) continue;
    const int index = static_cast<int>(i);
    // The toggle that is on decides the picked bus. When none is on, the earlier _toggleIndex
    // stays.
    if (toggle->isOn()) _toggleIndex = index;
    const bool owned = main->GetHaveACar(index);
    if (Transform* mark = ToggleChild(toggle, kInUseChild)) mark->gameObject()->SetActive(index == inUse);
    if (Transform* lock = ToggleChild(toggle, kLockChild)) lock->gameObject()->SetActive(!owned);
    Transform* icon = toggle->transform()->Find("imgCar");
    if (icon == nullptr) icon = ToggleChild(toggle, kIconChild);
    if (Image* picture = icon != nullptr ? icon->gameObject()->GetComponent<Image>() : nullptr) {
      picture->SetMaterialPath(owned ? "" : kLockedMaterial);
    }
  }

  // Comes after the loop, which may have changed _toggleIndex; the buttons and the price below
  // depend on it too.
  ShowCarModel();

  const bool owned = main->GetHaveACar(_toggleIndex);
  const bool used = _toggleIndex == inUse;
  // A bus not owned shows the buy button and the lock, an owned one the use button, and the one in
  // use the in-use picture instead.
  shop::SetActive(_btnBuy.get(), !owned);
  shop::SetActive(_btnUse.get(), owned && !used);
  shop::SetActive(_imgInUse.get(), owned && used);
  shop::SetActive(_imgLock.get(), !owned);
  if (Text* gold = _lblGold.get()) gold->text = std::to_string(main->GetUserGold());
  if (Text* price = _lblBuy.get()) price->text = std::to_string(main->GetCarPrice(_toggleIndex));
}

void GaragePopup::ShowCarModel() {
  Transform* table = turntable();
  const auto& names = MetaInfo::playerCarList;
  // An index without a name leaves the present model standing.
  if (table == nullptr || _toggleIndex < 0 || _toggleIndex >= static_cast<int>(names.size())) return;
  const std::string& name = names[static_cast<size_t>(_toggleIndex)];
  // Refresh also runs after buying or using a bus, when the model is often the right one already;
  // keeping it avoids loading it again.
  if (GameObject* current = carModel(); current != nullptr && current->name() == name) return;
  while (table->childCount() > 0) DestroyImmediate(table->GetChild(table->childCount() - 1)->gameObject());
  GameObject* copy = InstantiatePrefab(std::string(kModelFolder) + "Object" + "/" + name, table);
  if (copy == nullptr) {
    Log::Warning("GaragePopup: no bus model " + name);
    return;
  }
  // The plain name is what the comparison above looks for; under another name the model would be
  // rebuilt on each Refresh.
  copy->SetName(name);
  const int uiLayer = Layers::NameToLayer("UI");
  copy->SetLayer(uiLayer);
  for (Transform* child : copy->transform()->children()) child->gameObject()->SetLayer(uiLayer);
}

void GaragePopup::OnToggleCar(int index, bool isOn) {
  // Picking a bus also switches the previous toggle off. Ignoring that call keeps one pick to one
  // sound and one Refresh.
  if (!CanHandle() || !isOn) return;
  Log::Info("OnToggleCar" + std::to_string(index));
  if (index >= 0 && index < static_cast<int>(_toggles.size())) {
    MyUtils::PlayClickAction(shop::TransformOf(_toggles[static_cast<size_t>(index)].get()));
  }
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  Refresh();
}

void GaragePopup::OnClickBuy() {
  if (!CanHandle()) return;
  Log::Info("OnClickBuy");
  MyUtils::PlayClickAction(shop::TransformOf(_btnBuy.get()));
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  // BuyCar works on the picked bus, and its result decides the way on: after a purchase, Refresh
  // swaps the buy button for the use button and shows the gold left.
  if (MainManager::Instance()->BuyCar(_toggleIndex)) {
    Refresh();
    return;
  }
  // Too little gold: off to the shop; the garage's own exit callback does not run.
  UIManager* ui = UIManager::Instance();
  ui->Hide(GetViewName(), false);
  // The shop receives RefreshLobby as its exit option, so the lobby can be redrawn from there;
  // without a lobby view it does nothing.
  ui->Show(ShopPopup::GetViewName(), Options{{"exit", LambdaFunc(RefreshLobby)}});
}

void GaragePopup::OnClickUse() {
  if (!CanHandle()) return;
  Log::Info("OnClickUse");
  MyUtils::PlayClickAction(shop::TransformOf(_btnUse.get()));
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  // Stored before Refresh, which reads the bus in use back from MainManager to move the mark.
  MainManager::Instance()->SetCarIndex(_toggleIndex);
  Refresh();
}

void GaragePopup::OnClickClose() {
  if (!CanHandle()) return;
  Log::Info("OnClickClose");
  MyUtils::PlayClickAction(shop::TransformOf(_btnClose.get()));
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  // Runs a copy, so the function stays whole even if the callback leads to _exitCallback being
  // replaced.
  const LambdaFunc exit = _exitCallback;
  if (exit) exit();
  UIManager::Instance()->Hide(GetViewName(), false);
}

// Unlike OnClickClose, this hides the popup first and runs the exit callback afterwards.
void GaragePopup::BackKeyAction() {
  UIManager::Instance()->Hide(GetViewName(), false);
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  const LambdaFunc exit = _exitCallback;
  if (exit) exit();
}

// Either may be missing, as when the template has no turntable and neither spin nor camera was set
// up. Clearing the target ends the camera's drawing into the popup's texture.
void GaragePopup::OnDestroy() {
  if (_spin) _spin.Kill();
  if (Camera* camera = _carCamera.get()) camera->SetTargetTexture(nullptr);
}

}  // namespace dm::game
