#pragma once
// Registers the resource module's component types (MeshFilter) by name, so prefab and
// scene files can add them. Called once by the app and by tests that load prefabs.
namespace dm {
void RegisterResourceComponents();
}  // namespace dm
