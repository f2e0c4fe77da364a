/*
 * Turns live materials and render textures into strings for saved fields, and such strings back
 * into shared pointers. An asset with a resource path uses that path; the others get a generated
 * name from a per-type table kept for the whole run. When resolving, the name's prefix decides
 * between that table and the resource store. Generated names mean something only within the run
 * that made them.
 */
#include "engine/render/AssetReference.h"

#include <cstdint>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Resources.h"

namespace dm {
namespace {

// Run-time assets by generated name. Entries are weak: the registry never keeps an asset
// alive, and a dead entry is dropped when it is next looked up or on the next growth sweep.
template <class T>
class InstanceTable {
 public:
  // For "material" the prefix is "#material:", so the first name handed out is "#material:1".
  explicit InstanceTable(const char* kind) : prefix_(std::string("#") + kind + ":") {}

  std::string NameOf(const std::shared_ptr<T>& asset) {
    auto found = names_.find(asset.get());
    if (found != names_.end()) {
      auto entry = entries_.find(found->second);
      // An address can be reused after its asset dies, so a hit in names_ counts only if the entry
      // still locks to this very asset. Otherwise the newcomer would inherit the dead asset's
      // name.
      if (entry != entries_.end() && entry->second.lock() == asset) return found->second;
    }
    if (entries_.size() >= sweepAt_) Sweep();
    // The counter only goes up, so a stale name cannot come to mean a newer asset.
    std::string name = prefix_ + std::to_string(++counter_);
    entries_[name] = asset;
    names_[asset.get()] = name;
    return name;
  }

  bool Owns(std::string_view reference) const { return reference.substr(0, prefix_.size()) == prefix_; }

  std::shared_ptr<T> Find(std::string_view reference) {
    auto entry = entries_.find(std::string(reference));
    if (entry == entries_.end()) return nullptr;
    std::shared_ptr<T> asset = entry->second.lock();
    // Only the entry is dropped here. The matching address in names_ waits for the next Sweep or
    // is overwritten when NameOf meets that address again.
    if (!asset) entries_.erase(entry);
    return asset;
  }

 private:
  // Entries go first, because the second loop drops each address whose name no longer has an
  // entry.
  void Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.expired()) {
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = names_.begin(); it != names_.end();) {
      if (entries_.count(it->second) == 0) {
        it = names_.erase(it);
      } else {
        ++it;
      }
    }
    // The threshold grows with the survivors, which spreads the cost of sweeping over many
    // insertions: 10 live entries put the next sweep at 84.
    sweepAt_ = entries_.size() * 2 + 64;
  }

  std::string prefix_;
  std::uint64_t counter_ = 0;
  std::size_t sweepAt_ = 64;
  std::unordered_map<std::string, std::weak_ptr<T>> entries_;
  std::unordered_map<const T*, std::string> names_;
};

InstanceTable<Material>& Materials() {
  static InstanceTable<Material> table("material");
  return table;
}

InstanceTable<RenderTexture>& RenderTextures() {
  static InstanceTable<RenderTexture> table("rendertexture");
  return table;
}

// A generated name is never passed on to the resource store, even when its asset is gone; that
// case is logged and gives null.
template <class T>
std::shared_ptr<T> Resolve(InstanceTable<T>& table, std::string_view reference, const char* what) {
  if (reference.empty()) return nullptr;
  if (table.Owns(reference)) {
    auto asset = table.Find(reference);
    if (!asset) Log::Warning(std::string(what) + " " + std::string(reference) + " no longer exists");
    return asset;
  }
  return Resources::Load<T>(reference);
}

}  // namespace

// The path is preferred because it can still be resolved in a later run.
std::string AssetReference(const std::shared_ptr<Material>& material) {
  if (!material) return {};
  if (!material->resourcePath().empty()) return material->resourcePath();
  return Materials().NameOf(material);
}

std::string AssetReference(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return {};
  if (!texture->resourcePath().empty()) return texture->resourcePath();
  return RenderTextures().NameOf(texture);
}

std::shared_ptr<Material> ResolveMaterial(std::string_view reference) {
  return Resolve(Materials(), reference, "Material");
}

std::shared_ptr<RenderTexture> ResolveRenderTexture(std::string_view reference) {
  return Resolve(RenderTextures(), reference, "RenderTexture");
}

}  // namespace dm
