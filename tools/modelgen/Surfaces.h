#pragma once
// The grain textures of the ground and the scenery (asphalt, worn paint, grass, concrete),
// repeated over the world by their materials.
#include <vector>

#include "Materials.h"
#include "Model.h"

namespace dm::modelgen {

// The grains as single textures ("Textures/Paint", "Textures/Concrete") and as the layered
// "Textures/Grains" of "Materials/Scenery": plain, asphalt, paint, grass, concrete.
std::vector<TextureInfo> SurfaceTextures();
constexpr int kGrainLayers = 5;

// Marks each part of a ground or decoration model with its surface kind for the layered
// grain: the vertex alpha becomes 1 - layer / 8 for parts coloured like asphalt, paint, grass
// or concrete (their shades included); other parts stay plain (alpha 1). Buildings and stalls
// use white for cloth, signs and trim rather than road paint: `whiteIsPaint` false leaves their
// white parts plain.
void TagSurfaces(Model& model, bool whiteIsPaint = true);

}  // namespace dm::modelgen
