#pragma once

namespace dm {

// Registers Camera, Light, MeshRenderer, ParticleSystem and EnvironmentSettings with the
// ComponentRegistry so prefabs and scenes can name them. Safe to call more than once.
void RegisterRenderComponents();

}  // namespace dm
