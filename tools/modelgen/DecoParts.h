#pragma once
// Pieces of the decoration that the props of the pavements are built from too.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Model.h"

namespace dm::modelgen {

void Tree(Model& m, const glm::vec3& at, float height, float crown, const Color& leaves);
void Pine(Model& m, const glm::vec3& at, float height);
void Bush(Model& m, const glm::vec3& at, float r, const Color& c);
void Rock(Model& m, const glm::vec3& at, float r);
// A street lamp whose arm reaches toward `toward` (a unit direction in the ground plane).
void Lamp(Model& m, const glm::vec3& at, const glm::vec2& toward);
// A park bench facing `yaw` (0: facing +z).
void Bench(Model& m, const glm::vec3& at, float yaw);
// A bus stop shelter open toward +z.
void Shelter(Model& m, const glm::vec3& at);

}  // namespace dm::modelgen
