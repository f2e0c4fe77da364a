#pragma once
// Small helpers the stage objects share: the bus's layer, the in-game view, sounds and
// effects at a pose.
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace dm {
class Collider;
class GameObject;
class Transform;
struct Collision;
}  // namespace dm

namespace dm::game {

class GameView;

namespace objects {

// The bus model and its probes are on "Player".
bool IsOnLayer(const GameObject* object, std::string_view layerName);
bool IsPlayer(const Collider& other);
// A contact with the bus: the touching collider's object or the body it belongs to.
bool IsPlayer(const Collision& collision);

// Puts a spawned car or bus model on "Traffic": bus models share the player's bus templates,
// and only the player's own bus may count as the bus for pickups, gates and patrol cars.
// A model without a body of its own (the bus models are pictures only) gets one, so that
// every vehicle in the stage is solid, counts as a crash and is seen by traffic sensors.
// It fades when the camera comes into it (KeepOutOfTheCockpit).
void MakeTraffic(GameObject& model);

// Distances from the main camera at which another vehicle starts to fade and is gone: only
// a vehicle pushed into the bus comes that close to the driver's seat, and then the seat
// looks through it instead of into its inside.
inline constexpr float kVehicleFadeStart = 1.2f;
inline constexpr float kVehicleFadeEnd = 0.35f;
// Gives a vehicle of the stage (never the player's own bus) the fade near the camera.
void KeepOutOfTheCockpit(GameObject& vehicle);

// The body box of a bus model standing or driving in the stage; it matches the player's own
// bus body. Does nothing when the model already has a collider.
void GiveBusABody(GameObject& bus);

// The GameView component of the scene object "GameView"; null when there is none.
GameView* FindGameView();
// The in-game view's crash count (0 without an in-game view).
int CrashCountOfGameView();

void PlaySfx(std::string_view clip);
bool IsPlayingSfx(std::string_view clip);

// An instance of a template at a world pose, at the scene root; null (logged) when missing.
GameObject* SpawnAt(std::string_view path, const glm::vec3& position, const glm::quat& rotation);

// The text of an object name before its first space ("ArrowMObject (3)" -> "ArrowMObject").
std::string_view TemplateNameOf(std::string_view objectName);

// Turns `transform` about the vertical axis through `pivot` by `degrees`.
void RotateAroundY(Transform& transform, const glm::vec3& pivot, float degrees);

// Makes the object's grandparent its parent, so it leaves its group at once.
void MoveUpOneLevel(Transform& transform);

}  // namespace objects
}  // namespace dm::game
