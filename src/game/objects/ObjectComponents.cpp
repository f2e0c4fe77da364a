/*
 * Makes the stage objects' component types known to the component registry and sets which
 * collision layers ignore each other. Registration ends with the layer step, so one call does
 * both, while the layer step can also be run alone. The stage objects depend on both: the types
 * for being created from prefab files, the layers for what they collide with.
 */
#include "game/objects/ObjectComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "game/objects/Animator.h"
#include "game/objects/ArrowObject.h"
#include "game/objects/BillboardObject.h"
#include "game/objects/CartObject.h"
#include "game/objects/Coin_Animation_CoinJump.h"
#include "game/objects/CrossObject.h"
#include "game/objects/GateObject.h"
#include "game/objects/HighwayCarGenerator.h"
#include "game/objects/HitObject.h"
#include "game/objects/ItemObject.h"
#include "game/objects/NearCameraFade.h"
#include "game/objects/OutAreaObject.h"
#include "game/objects/ParkingArea.h"
#include "game/objects/ParticleGenerator.h"
#include "game/objects/PatrolCar2Object.h"
#include "game/objects/PatrolCarObject.h"

namespace dm::game {

// A new stage component needs its header above and a line here.
void RegisterObjectComponents() {
  ComponentRegistry::Register<ParkingArea>();
  ComponentRegistry::Register<PatrolCarObject>();
  ComponentRegistry::Register<PatrolCar2Object>();
  ComponentRegistry::Register<PatrolCar2SubObject>();
  ComponentRegistry::Register<CartObject>();
  ComponentRegistry::Register<HighwayCarGenerator>();
  ComponentRegistry::Register<HitObject>();
  ComponentRegistry::Register<ItemObject>();
  ComponentRegistry::Register<NearCameraFade>();
  ComponentRegistry::Register<Coin_Animation_CoinJump>();
  ComponentRegistry::Register<CrossObject>();
  ComponentRegistry::Register<ArrowObject>();
  ComponentRegistry::Register<GateObject>();
  ComponentRegistry::Register<BillboardObject>();
  ComponentRegistry::Register<ParticleGenerator>();
  ComponentRegistry::Register<OutAreaObject>();
  ComponentRegistry::Register<Animator>();
  ComponentRegistry::Register<Animation>();
  ApplyObjectLayerSettings();
}

// Layers are looked up by name at the time of the call, so the names must be defined before it. A
// negative index means the name is unknown, and the pairs using it are skipped without a message.
void ApplyObjectLayerSettings() {
  const int traffic = Layers::NameToLayer("Traffic");
  const int trigger = Layers::NameToLayer("Trigger");
  const int ground = Layers::NameToLayer("Ground");
  const int player = Layers::NameToLayer("Player");
  const int knocked = Layers::NameToLayer("HitEndObject");
  // Traffic cars and their sensors ride above the road: they look for walls, cars and the
  // bus, not for the ground or for the stage's trigger volumes (slots, pickups, arrows).
  if (traffic >= 0 && trigger >= 0) Physics::IgnoreLayerCollision(traffic, trigger);
  // Tested apart from the pair above, so a missing Trigger layer does not cost traffic its Ground
  // setting.
  if (traffic >= 0 && ground >= 0) Physics::IgnoreLayerCollision(traffic, ground);
  // A knocked-away obstacle flies off without touching the bus again.
  if (knocked >= 0 && player >= 0) Physics::IgnoreLayerCollision(knocked, player);
}

}  // namespace dm::game
