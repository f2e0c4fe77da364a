#pragma once
// Analytics: every event the game reports (stage entered, stage result, paid ad
// impressions) goes through here to the analytics sink of the platform, and from the
// desktop's file on to the services server when one is configured.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MonoSingleton.h"

namespace dm::game {

class FirebaseManager : public MonoSingleton<FirebaseManager> {
 public:
  // Parameter name and text value, in the order the event lists them.
  using EventPairs = std::vector<std::pair<std::string, std::string>>;

  void SendEvent(const std::string& eventName, const EventPairs& pairs);

  int eventsSent() const { return eventsSent_; }

 private:
  int eventsSent_ = 0;
};

}  // namespace dm::game
