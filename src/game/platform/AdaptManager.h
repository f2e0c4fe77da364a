#pragma once
// The gateway to the host application. This first version records what the game hands
// over (saved games, analytics events, match exits and cross-data); the full bridge comes
// with the platform services.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MonoSingleton.h"
#include "game/platform/FirebaseManager.h"

namespace dm::game {

class AdaptManager : public MonoSingleton<AdaptManager> {
 public:
  // Parameter name and text value, in the order the analytics event lists them.
  using EventPairs = std::vector<std::pair<std::string, std::string>>;
  struct FirebaseEvent {
    std::string name;
    EventPairs pairs;
  };

  void SendGooglePlaySave() { ++savesSent_; }
  int savesSent() const { return savesSent_; }

  // An analytics event with its text parameters.
  void SendFirebaseEvent(const std::string& eventName, const EventPairs& pairs) {
    firebaseEvents_.push_back({eventName, pairs});
    FirebaseManager::Instance()->SendEvent(eventName, pairs);
  }
  const std::vector<FirebaseEvent>& firebaseEvents() const { return firebaseEvents_; }

  // Tells the opponent this player left the match, and leaves the room.
  void SendGameExit() { ++gameExitsSent_; }
  int gameExitsSent() const { return gameExitsSent_; }

  // Hands a cross-data text (the latest drive samples) to the match transport.
  void SendGameCrossData(const std::string& data) { crossDataSent_.push_back(data); }
  const std::vector<std::string>& crossDataSent() const { return crossDataSent_; }

 private:
  int savesSent_ = 0;
  int gameExitsSent_ = 0;
  std::vector<FirebaseEvent> firebaseEvents_;
  std::vector<std::string> crossDataSent_;
};

}  // namespace dm::game
