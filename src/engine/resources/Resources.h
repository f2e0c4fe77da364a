#pragma once
// The resource store: files under the asset roots, requested by path without extension
// and without regard to case ("Prefabs/InGame/Object/Bus_01" and "prefabs/ingame/object/bus_01"
// are one resource). Each resource type T supplies
//   static std::vector<std::string> FileExtensions();            // e.g. {"png"}
//   static std::shared_ptr<T> LoadFromFile(const std::string& file, const std::string& resourcePath);
// and Load<T> finds, loads and caches it. A missing resource is a log line and null.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace dm {

class Resources {
 public:
  // Adds a folder whose files are resources; roots are searched in the order added.
  static void AddRoot(const std::string& folder);
  static void ClearRoots();
  static const std::vector<std::string>& Roots();
  // Rescans the roots (after a tool writes new files).
  static void Refresh();

  // The file for a resource path with one of the extensions (case-insensitive), if any.
  static std::optional<std::string> Resolve(std::string_view path, const std::vector<std::string>& extensions);
  // Resource paths (without extension, in their on-disk case) directly inside a folder,
  // sorted; empty when the folder does not exist.
  static std::vector<std::string> List(std::string_view folder);

  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    auto cached = Cached(std::type_index(typeid(T)), path);
    if (cached) return std::static_pointer_cast<T>(cached);
    const auto file = Resolve(path, T::FileExtensions());
    if (!file) {
      ReportMissing(path);
      return nullptr;
    }
    std::shared_ptr<T> loaded = T::LoadFromFile(*file, std::string(path));
    if (!loaded) {
      ReportBroken(path, *file);
      return nullptr;
    }
    Store(std::type_index(typeid(T)), path, loaded);
    return loaded;
  }
  // Like Load, without the log line when absent.
  template <class T>
  static bool Exists(std::string_view path) {
    return Resolve(path, T::FileExtensions()).has_value();
  }

  // Forgets every loaded resource (they stay alive while someone holds them).
  static void UnloadAll();

 private:
  static std::shared_ptr<void> Cached(std::type_index type, std::string_view path);
  static void Store(std::type_index type, std::string_view path, std::shared_ptr<void> resource);
  static void ReportMissing(std::string_view path);
  static void ReportBroken(std::string_view path, const std::string& file);
};

// A text resource (".json", ".txt").
class TextAsset {
 public:
  static std::vector<std::string> FileExtensions() { return {"json", "txt"}; }
  static std::shared_ptr<TextAsset> LoadFromFile(const std::string& file, const std::string& resourcePath);

  std::string text;
};

}  // namespace dm
