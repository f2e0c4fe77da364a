#pragma once
namespace dm::game {
// Registers the stage objects' components (parking slot, traffic, pickups, triggers,
// animators) for prefab files and applies the layer settings they rely on.
void RegisterObjectComponents();
// The collision layer settings of the stage objects: traffic sensors ignore triggers and
// the ground, and a knocked-away obstacle no longer touches the bus.
void ApplyObjectLayerSettings();
}  // namespace dm::game
