#pragma once
// A list of listeners a widget calls (a button's onClick, a toggle's onValueChanged).
// Listeners can be added, removed by the id AddListener gave, cleared, or all replaced
// by one. Listeners added or removed while the event runs take effect from the next call.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace dm {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  ListenerId AddListener(Listener listener) {
    const ListenerId id = ++lastId_;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  bool RemoveListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->first == id) {
        listeners_.erase(it);
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  // Drops every listener and keeps only this one.
  ListenerId SetListener(Listener listener) {
    RemoveAllListeners();
    return AddListener(std::move(listener));
  }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const auto snapshot = listeners_;  // listeners may change the list
    for (const auto& entry : snapshot) {
      if (entry.second) entry.second(args...);
    }
  }

 private:
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace dm
