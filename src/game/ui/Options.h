#pragma once
// The options dictionary handed to a view's Initialize and to the stage builder: string
// keys to boxed values (ints, bools, strings, game modes, callbacks). A reader takes a key
// only when it is present with the type it expects.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace dm::game {

using LambdaFunc = std::function<void()>;

class Options {
 public:
  Options() = default;
  Options(std::initializer_list<std::pair<const std::string, std::any>> values) : values_(values) {}

  template <class T>
  Options& Set(const std::string& key, T value) {
    values_[key] = std::any(std::move(value));
    return *this;
  }
  bool Has(const std::string& key) const { return values_.count(key) > 0; }
  void Remove(const std::string& key) { values_.erase(key); }

  // Copies the value into `out` when the key holds a T; leaves `out` alone otherwise.
  template <class T>
  bool TryGet(const std::string& key, T& out) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    if (const T* v = std::any_cast<T>(&it->second)) {
      out = *v;
      return true;
    }
    Log::Warning("Option \"" + key + "\" has an unexpected type; ignored");
    return false;
  }
  template <class T>
  T Get(const std::string& key, T fallback = T{}) const {
    TryGet(key, fallback);
    return fallback;
  }
  size_t size() const { return values_.size(); }

 private:
  std::map<std::string, std::any> values_;
};

}  // namespace dm::game
