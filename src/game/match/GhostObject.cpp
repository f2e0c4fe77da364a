/*
 * Shows a recorded run as a see-through bus that replays it step by step. SetCar builds the model
 * and has to come first for wheels to be seen turning; SetAnimation then glides the ghost to the
 * recorded position and angle of one frame. Three sequences, for position, rotation and wheels,
 * run side by side and are stopped together before a new step, a model change or destruction.
 */
#include "game/match/GhostObject.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweening.h"
#include "game/stage/MetaInfo.h"

namespace dm::game {

namespace {
constexpr const char* kShadowName = "Shadow";
// The bus's name is appended directly, so the trailing slash is needed.
constexpr const char* kModelFolder = "Prefabs/InGame/Object/";
// A ghost is drawn from the first four buses when its record names none.
constexpr int kRandomGhostBusCount = 4;

// With a null material the object keeps its own look but still stops casting a shadow.
void MakeGhostly(GameObject* object, const std::shared_ptr<Material>& material) {
  if (MeshRenderer* renderer = object->GetComponent<MeshRenderer>()) {
    if (material) {
      // One copy per existing slot, so no part of the mesh keeps its solid material: three slots
      // get three copies, and a renderer with none gets one.
      std::vector<std::shared_ptr<Material>> materials(std::max<std::size_t>(1, renderer->sharedMaterials().size()),
                                                       material);
      renderer->SetSharedMaterials(std::move(materials));
    }
    renderer->castShadows = false;
  } else {
    Log::Warning("GhostObject: " + object->name() + " has no renderer to make see-through");
  }
}
}  // namespace

void GhostObject::SetCar(int carIndex) {
  // Stops the wheel tweens before the children they turn are destroyed.
  KillMotion();
  const int busCount = static_cast<int>(MetaInfo::playerCarList.size());
  _carIndex = carIndex;
  // Resolved before the range check, so the random pick is also tested against the real number of
  // buses.
  if (_carIndex == -1) _carIndex = Random::Range(0, kRandomGhostBusCount);
  if (_carIndex < 0 || _carIndex >= busCount) {
    Log::Warning("GhostObject: bus number " + std::to_string(_carIndex) + " does not exist; bus 0 stands in");
    _carIndex = 0;
  }
  if (GameObject* old = _carObject.get()) DestroyImmediate(old);
  GameObject* model =
      InstantiatePrefab(kModelFolder + MetaInfo::playerCarList[static_cast<std::size_t>(_carIndex)], transform());
  // Stored even when null; SetAnimation then moves the ghost without turning wheels.
  _carObject = model;
  if (model == nullptr) return;
  const std::shared_ptr<Material> material = Resources::Load<Material>(kGhostMaterial);
  if (!material) Log::Warning(std::string("GhostObject: no material ") + kGhostMaterial);
  // The ghost touches nothing: the whole model goes on the "Ghost" layer.
  const int layer = Layers::NameToLayer(kGhostLayer);
  if (layer >= 0) model->SetLayerRecursively(layer);
  MakeGhostly(model, material);
  // Only direct children are handled, and the shadow keeps its own material.
  for (Transform* child : model->transform()->children()) {
    if (child->gameObject()->name() == kShadowName) continue;
    MakeGhostly(child->gameObject(), material);
  }
}

// A cleared or failed run returns before anything is touched, so a glide already under way
// finishes. An end frame of -1 means that ending did not happen, and clearing is tested before
// failing.
int GhostObject::SetAnimation(int frame, float animationTime) {
  if (_recordCar.gameClearFrame != -1 && frame >= _recordCar.gameClearFrame) return kStatusCleared;
  if (_recordCar.gameOverFrame != -1 && frame >= _recordCar.gameOverFrame) return kStatusFailed;
  const int count = static_cast<int>(_recordCar.listPosition.size());
  if (count == 0) return kStatusPastEnd;
  int status = kStatusMoving;
  int index = frame;
  // Past the record the ghost still heads for the last position: with 50 positions, frame 50 uses
  // index 49 and reports the past-end status.
  if (index >= count || index < 0) {
    index = count - 1;
    status = kStatusPastEnd;
  }
  const glm::vec3 target = _recordCar.listPosition[static_cast<std::size_t>(index)];
  Transform* self = transform();
  // Signed distance along the ghost's forward direction, taken before it moves. Going from z 2 to
  // z 5 while facing +Z gives 3; a backward step is negative and rolls the wheels back.
  const float travelled = glm::dot(target - self->position(), self->forward());

  // Each step starts from where the last one left the ghost.
  KillMotion();
  const float duration = std::max(0.0f, animationTime);
  _seqPos = Tweens::Sequence();
  _seqPos.Append(DOMove(self, target, duration).SetEase(Ease::Linear)).SetLink(gameObject());

  _seqTire = Tweens::Sequence();
  if (GameObject* model = _carObject.get()) {
    const float wheelDegrees = travelled * kWheelDegreesPerUnit;
    for (Transform* child : model->transform()->children()) {
      if (child->gameObject()->name() == kShadowName) continue;
      // The angle is applied to this starting rotation on each update, so it does not add up
      // within a step.
      const glm::quat start = child->localRotation();
      // Held as a Ref so that a wheel destroyed during the tween is skipped.
      Ref<GameObject> wheel(child->gameObject());
      _seqTire.Join(Tweens::Float(0.0f, wheelDegrees, duration, [wheel, start](float degrees) {
                      if (GameObject* w = wheel.get()) {
                        w->transform()->SetLocalRotation(
                            start * glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)));
                      }
                    }).SetEase(Ease::Linear));
    }
  }
  _seqTire.SetLink(gameObject());

  // The angle list may be shorter than the position list: index 49 with 48 angles uses entry 47.
  // With no angles the ghost keeps its rotation.
  const std::size_t angleIndex = std::min<std::size_t>(static_cast<std::size_t>(index),
                                                       _recordCar.listEulerAngles.empty()
                                                           ? 0
                                                           : _recordCar.listEulerAngles.size() - 1);
  _seqRot = Tweens::Sequence();
  if (!_recordCar.listEulerAngles.empty()) {
    _seqRot.Append(DORotate(self, _recordCar.listEulerAngles[angleIndex], duration, RotateMode::Fast)
                       .SetEase(Ease::Linear));
  }
  _seqRot.SetLink(gameObject());
  return status;
}

// The handles are replaced by empty ones after the kill, so calling this twice does no harm.
void GhostObject::KillMotion() {
  if (_seqPos) _seqPos.Kill();
  if (_seqRot) _seqRot.Kill();
  if (_seqTire) _seqTire.Kill();
  _seqPos = Sequence();
  _seqRot = Sequence();
  _seqTire = Sequence();
}

void GhostObject::OnDestroy() { KillMotion(); }

}  // namespace dm::game
