#pragma once
// The materials (".mat") and the small textures they use, written by the generator.
#include <cstdint>
#include <string>
#include <vector>

#include "Catalog.h"

namespace dm::modelgen {

struct MaterialInfo {
  std::string path;      // "Materials/Bus.mat"
  std::string shader;    // "lit", "unlit", "transparent"
  std::string texture;   // resource path of its texture, or empty
};

// The materials with what the check expects of them.
std::vector<MaterialInfo> MaterialList();

// Every material and texture as files.
std::vector<Asset> BuildMaterialAssets();

// RGBA8 pixels of a generated texture, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The generated textures by resource path ("Textures/BusLamps_Off").
struct TextureInfo {
  std::string path;
  Picture picture;
};
std::vector<TextureInfo> BuildTextures();

// PNG bytes of a picture (stb's encoder).
std::string EncodePng(const Picture& picture);

}  // namespace dm::modelgen
