/*
 * Finds files under the asset roots by case-insensitive path and keeps loaded resources in a
 * cache. One StoreState holds the roots, an index of their files and the cache. The index is built
 * by the first lookup after the roots change, so adding several roots costs one scan. Load<T> in
 * the header ties the parts together: it asks Cached, then Resolve, then the type's loader, and
 * hands the result to Store. Index and cache both use the normalised lower-case path as key.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/ResourcePath.h"

namespace dm {
namespace {

namespace fs = std::filesystem;

// One file under a root.
struct IndexEntry {
  std::string file;       // full path to open
  std::string path;       // resource path in its on-disk case: "Json/recordData/7_0"
  std::string extension;  // lower case, no dot
  size_t root = 0;        // position in the root list
};

struct StoreState {
  std::vector<std::string> roots;
  bool indexed = false;
  // Lower-case resource path -> files with that path (every root, every extension),
  // in root order.
  std::unordered_map<std::string, std::vector<IndexEntry>> files;
  // Lower-case folder ("" for the top) -> lower-case paths of the files directly inside.
  std::unordered_map<std::string, std::vector<std::string>> folders;
  // The type is part of the key, so one path can be cached as several types, and Load<T> can cast
  // the untyped pointer back to the T it was stored as.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};

StoreState& TheStore() {
  // Created on first use, so the store is ready even for calls made during static initialisation.
  static StoreState store;
  return store;
}

std::string Extension(const fs::path& file) {
  std::string ext = file.extension().string();
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  return ToLowerAscii(ext);
}

void IndexRoot(StoreState& s, size_t rootIndex) {
  const fs::path root(s.roots[rootIndex]);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    Log::Warning("Resource folder not found: " + s.roots[rootIndex]);
    return;
  }
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  const fs::recursive_directory_iterator end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& file = it->path();
    const std::string leaf = file.filename().string();
    if (leaf.empty() || leaf.front() == '.') {  // editor and VCS droppings
      // Hidden folders are not entered, so nothing below them gets indexed.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    // An error from this check only skips the entry: increment(ec) sets ec anew, so just a failed
    // step of the walk ends the loop.
    if (!it->is_regular_file(ec)) continue;
    fs::path relative = file.lexically_relative(root);
    // Only the last extension goes: "Json/a.b.json" becomes "Json/a.b".
    relative.replace_extension();
    IndexEntry entry;
    entry.file = file.string();
    entry.path = relative.generic_string();
    entry.extension = Extension(file);
    entry.root = rootIndex;
    const std::string key = ToLowerAscii(entry.path);
    auto& list = s.files[key];
    // Listed in its folder at the first file with this key only, so "7.json" and "7.txt", or the
    // same path in two roots, give one entry. The key "json/mapdata/7" goes under "json/mapdata",
    // and a file at the top under "".
    if (list.empty()) {
      const size_t slash = key.find_last_of('/');
      s.folders[slash == std::string::npos ? std::string() : key.substr(0, slash)].push_back(key);
    }
    list.push_back(std::move(entry));
  }
  if (ec) Log::Warning("Resource folder could not be read completely: " + s.roots[rootIndex] + " (" + ec.message() + ")");
}

void BuildIndex(StoreState& s) {
  s.files.clear();
  s.folders.clear();
  for (size_t i = 0; i < s.roots.size(); ++i) IndexRoot(s, i);
  // Same-named files that differ only in case: keep a fixed order so the choice never
  // depends on the directory walk.
  for (auto& [key, list] : s.files) {
    // Sorting by root first keeps each root's files next to each other, which the grouping in
    // Resolve relies on. Within a root, "Map/7" comes before "map/7", as capitals sort first.
    std::stable_sort(list.begin(), list.end(), [](const IndexEntry& a, const IndexEntry& b) {
      return a.root != b.root ? a.root < b.root : a.path < b.path;
    });
  }
  for (auto& [folder, keys] : s.folders) std::sort(keys.begin(), keys.end());
  s.indexed = true;
}

StoreState& IndexedStore() {
  StoreState& s = TheStore();
  if (!s.indexed) BuildIndex(s);
  return s;
}

// The lower-case key of a request; logs and fails for paths that try to leave the roots.
bool RequestKey(std::string_view path, std::string& key) {
  std::string clean;
  if (!NormaliseResourcePath(path, clean)) {
    Log::Error("Resource path rejected (it must stay inside the asset folders): " + Printable(path));
    return false;
  }
  key = ToLowerAscii(clean);
  return true;
}

}  // namespace

void Resources::AddRoot(const std::string& folder) {
  StoreState& s = TheStore();
  if (std::find(s.roots.begin(), s.roots.end(), folder) != s.roots.end()) return;
  s.roots.push_back(folder);
  // Only the index is renewed; resources already cached stay, and Load returns them before looking
  // at the new root.
  s.indexed = false;
}

void Resources::ClearRoots() {
  StoreState& s = TheStore();
  s.roots.clear();
  s.files.clear();
  s.folders.clear();
  s.cache.clear();  // what was loaded came from the old roots
  s.indexed = false;
}

const std::vector<std::string>& Resources::Roots() { return TheStore().roots; }

// Cached resources are kept, so a changed file is read again only after UnloadAll.
void Resources::Refresh() { BuildIndex(TheStore()); }

std::optional<std::string> Resources::Resolve(std::string_view path, const std::vector<std::string>& extensions) {
  std::string key;
  // An empty key is the top folder, which is no file.
  if (!RequestKey(path, key) || key.empty()) return std::nullopt;
  const StoreState& s = IndexedStore();
  const auto found = s.files.find(key);
  if (found == s.files.end()) return std::nullopt;
  std::vector<std::string> wanted;
  wanted.reserve(extensions.size());
  // Accepts ".PNG" as well as "png", to match the form kept in the index.
  for (const std::string& e : extensions) wanted.push_back(ToLowerAscii(!e.empty() && e.front() == '.' ? e.substr(1) : e));
  // Roots in order; within a root, extensions in the order asked.
  const std::vector<IndexEntry>& list = found->second;
  // Each pass handles the files of one root, list[i] to list[end - 1]. An earlier root beats a
  // preferred extension: asked for json then txt, "7.txt" in the first root wins over "7.json" in
  // the second.
  for (size_t i = 0; i < list.size();) {
    const size_t root = list[i].root;
    size_t end = i;
    while (end < list.size() && list[end].root == root) ++end;
    for (const std::string& ext : wanted) {
      for (size_t j = i; j < end; ++j) {
        if (list[j].extension == ext) return list[j].file;
      }
    }
    i = end;
  }
  return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view folder) {
  std::vector<std::string> out;
  std::string key;
  if (!RequestKey(folder, key)) return out;
  const StoreState& s = IndexedStore();
  const auto found = s.folders.find(key);
  if (found == s.folders.end()) return out;
  out.reserve(found->second.size());
  // IndexRoot fills both maps together, so at() finds every key. front() is the entry of the
  // earliest root, whose on-disk case is shown.
  for (const std::string& fileKey : found->second) out.push_back(s.files.at(fileKey).front().path);
  return out;
}

void Resources::UnloadAll() { TheStore().cache.clear(); }

// Does not touch the index, so a hit needs no scan of the folders.
std::shared_ptr<void> Resources::Cached(std::type_index type, std::string_view path) {
  std::string clean;
  if (!NormaliseResourcePath(path, clean)) return nullptr;  // Resolve reports it
  const StoreState& s = TheStore();
  const auto it = s.cache.find({type, ToLowerAscii(clean)});
  return it == s.cache.end() ? nullptr : it->second;
}

void Resources::Store(std::type_index type, std::string_view path, std::shared_ptr<void> resource) {
  std::string clean;
  if (!NormaliseResourcePath(path, clean)) return;
  // Replaces an earlier entry for the same type and path.
  TheStore().cache[{type, ToLowerAscii(clean)}] = std::move(resource);
}

void Resources::ReportMissing(std::string_view path) { Log::Warning("Resource not found: " + Printable(path)); }

void Resources::ReportBroken(std::string_view path, const std::string& file) {
  Log::Error("Resource could not be read: " + Printable(path) + " (" + file + ")");
}

}  // namespace dm
