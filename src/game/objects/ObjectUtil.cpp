/*
 * Gives the stage objects shared answers, such as whether a contact is the bus, and small scene
 * operations. The helpers keep no state of their own: layers, the in-game view and the audio
 * manager are looked up at the call. The bus test rests on the layer Player, which is why
 * MakeTraffic moves other vehicles to Traffic before adding a body and the camera fade.
 */
#include "game/objects/ObjectUtil.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Prefab.h"
#include "game/audio/AudioManager.h"
#include "game/objects/NearCameraFade.h"
#include "game/stage/GameView.h"
#include "game/ui/UIManager.h"

namespace dm::game::objects {

bool IsOnLayer(const GameObject* object, std::string_view layerName) {
  if (object == nullptr) return false;
  const int layer = Layers::NameToLayer(layerName);
  // The sign test keeps an unknown layer name from matching an object.
  return layer >= 0 && object->layer() == layer;
}

bool IsPlayer(const Collider& other) { return IsOnLayer(other.gameObject(), "Player"); }

bool IsPlayer(const Collision& collision) {
  if (collision.collider != nullptr && IsOnLayer(collision.collider->gameObject(), "Player")) return true;
  return IsOnLayer(collision.gameObject, "Player");
}

void MakeTraffic(GameObject& model) {
  const int traffic = Layers::NameToLayer("Traffic");
  if (traffic >= 0) model.SetLayerRecursively(traffic);
  GiveBusABody(model);
  KeepOutOfTheCockpit(model);
}

void KeepOutOfTheCockpit(GameObject& vehicle) {
  // A fade already present keeps its own distances, and a second call adds nothing.
  if (vehicle.GetComponent<NearCameraFade>() != nullptr) return;
  auto* fade = vehicle.AddComponent<NearCameraFade>();
  fade->fadeStart = kVehicleFadeStart;
  fade->fadeEnd = kVehicleFadeEnd;
}

void GiveBusABody(GameObject& bus) {
  if (bus.GetComponent<Collider>() != nullptr) return;
  auto* body = bus.AddComponent<BoxCollider>();
  // Centre 1.8 and height 2.8 put the box from 0.4 to 3.2 above the model's origin, clear of the
  // ground at that height.
  body->SetCenter({0.0f, 1.8f, 0.0f});
  body->SetSize({2.5f, 2.8f, 10.4f});
}

GameView* FindGameView() {
  GameObject* object = GameObject::Find("GameView");
  return object != nullptr ? object->GetComponent<GameView>() : nullptr;
}

int CrashCountOfGameView() {
  // Tested first so that a scene without a UI manager yields 0 without asking for the instance.
  if (!UIManager::Exists()) return 0;
  const GameView* view = UIManager::Instance()->GetView<GameView>();
  return view != nullptr ? view->GetCrashCount() : 0;
}

void PlaySfx(std::string_view clip) { AudioManager::Instance()->PlaySFX(std::string(clip), 0.0f, 0.0f, false); }

bool IsPlayingSfx(std::string_view clip) { return AudioManager::Instance()->IsPlayingSFX(std::string(clip)); }

GameObject* SpawnAt(std::string_view path, const glm::vec3& position, const glm::quat& rotation) {
  GameObject* object = InstantiatePrefab(path, nullptr);
  if (object != nullptr) object->transform()->SetPositionAndRotation(position, rotation);
  return object;
}

std::string_view TemplateNameOf(std::string_view objectName) {
  const size_t space = objectName.find(' ');
  // The result points into the caller's text and must not outlive it.
  return space == std::string_view::npos ? objectName : objectName.substr(0, space);
}

void RotateAroundY(Transform& transform, const glm::vec3& pivot, float degrees) {
  const glm::quat turn = AngleAxis(degrees, glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::vec3 position = pivot + turn * (transform.position() - pivot);
  // The turn is multiplied on the left because it is about the world's vertical axis, not the
  // object's own.
  transform.SetPositionAndRotation(position, turn * transform.rotation());
}

void MoveUpOneLevel(Transform& transform) {
  Transform* parent = transform.parent();
  if (parent == nullptr) return;
  // Under a parent at the root, the new parent is null.
  transform.SetParent(parent->parent());
}

}  // namespace dm::game::objects
