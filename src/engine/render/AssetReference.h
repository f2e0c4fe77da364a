#pragma once
// How components name their render assets in saved fields. An asset loaded from the
// resource store is named by its resource path; one made at run time (a material copy, a
// render target made by code) gets a generated name "#<kind>:<n>" that stays valid while
// the asset lives, so copying a live object (Instantiate) keeps sharing the same asset.
#include <memory>
#include <string>
#include <string_view>

namespace dm {

class Material;
class RenderTexture;

// The name to save; "" for null.
std::string AssetReference(const std::shared_ptr<Material>& material);
std::string AssetReference(const std::shared_ptr<RenderTexture>& texture);

// The asset a saved name refers to; null (and a log line) when it cannot be found, null
// silently for "".
std::shared_ptr<Material> ResolveMaterial(std::string_view reference);
std::shared_ptr<RenderTexture> ResolveRenderTexture(std::string_view reference);

}  // namespace dm
