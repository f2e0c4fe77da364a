#pragma once
// The garage: the sixteen buses as toggles (bus index = child position under
// "TogglePanel"), the chosen one turning on a turntable, and buttons to buy it for gold or
// to drive it from now on. Opened from the lobby; a purchase it cannot afford moves the
// player to the shop.
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Camera;
class Image;
class RawImage;
class RenderTexture;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace dm

namespace dm::game {

class GaragePopup : public ViewBase {
  DM_COMPONENT(GaragePopup)

 public:
  static const char* GetViewName() { return "GaragePopup"; }
  static constexpr const char* kIconPath = "Sprites/00_main/shop/cars_icon/shop_car_";
  static constexpr const char* kLockedMaterial = "Materials/GrayScale";
  static constexpr const char* kModelFolder = "Prefabs/Ingame/";
  static constexpr float kSpinDegrees = 180.0f;
  static constexpr float kSpinSeconds = 4.0f;
  // Children of a bus toggle.
  static constexpr int kInUseChild = 1;
  static constexpr int kIconChild = 2;
  static constexpr int kLockChild = 3;

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;
  void OnDestroy() override;
  // Marks on the bus toggles, the bus on the turntable, the buttons, gold and price.
  void Refresh();

  // Button handlers.
  void OnToggleCar(int index, bool isOn);
  void OnClickBuy();
  void OnClickUse();
  void OnClickClose();

  int toggleIndex() const { return _toggleIndex; }
  // The object on the turntable that spins (the first child of "objCar").
  Transform* turntable() const;
  // The bus model standing on the turntable, or null.
  GameObject* carModel() const;
  Camera* carCamera() const;

 private:
  void StartSpin();
  void ShowCarModel();
  // The camera that films the turntable into the picture of "objCar".
  void EnsureCarCamera();

  Ref<Image> _imgBg;
  Ref<Image> _imgPopup;
  Ref<Image> _imgTitle;
  Ref<Button> _btnClose;
  Ref<Image> _imgGold;
  Ref<Text> _lblGold;
  Ref<ToggleGroup> _grdToggle;
  std::vector<Ref<Toggle>> _toggles;
  Ref<GameObject> _objCar;
  Ref<Button> _btnBuy;
  Ref<Text> _lblBuy;
  Ref<Image> _imgInUse;
  Ref<Button> _btnUse;
  Ref<Image> _imgLock;
  Ref<Camera> _carCamera;
  std::shared_ptr<RenderTexture> _carTexture;
  Tween _spin;
  LambdaFunc _exitCallback = [] {};
  int _toggleIndex = 0;
};

}  // namespace dm::game
