#pragma once
// The self-check: every generated file under the assets root loads with the engine's own
// loaders (models through the resource store, materials with their textures), models keep
// their triangle budgets and documented bounds, every face is wound to face outward and agrees
// with its normals, the brake lamps sit alone in their submesh on the lamp texel, and every
// file equals what the generator writes now (so the committed files are current).
#include <string>

namespace dm::modelgen {

// Prints one line per failure and a closing "N passed, N failed"; returns the failure count.
// With a readme path, also checks that it holds the current vehicle tables.
int CheckAssets(const std::string& assetsRoot, const std::string& readme = "");

}  // namespace dm::modelgen
