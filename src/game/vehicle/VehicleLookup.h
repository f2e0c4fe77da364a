#pragma once
// Finding the in-game view and the other controls from the vehicle components.
#include <string_view>

namespace dm {
class Component;
}

namespace dm::game {

class GameView;

// The in-game view: the one above `from` in the UI tree, else the object "GameView".
GameView* FindGameView(const Component* from);
// A component of type T on the active object with this name, or null.
template <class T>
T* FindComponentOn(std::string_view objectName);

}  // namespace dm::game

#include "engine/core/GameObject.h"

namespace dm::game {
template <class T>
T* FindComponentOn(std::string_view objectName) {
  GameObject* object = GameObject::Find(objectName);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}
}  // namespace dm::game
