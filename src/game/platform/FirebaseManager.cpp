/*
 * Turns an event's name and value pairs into sink parameters in the same order, logs the event
 * after RepairTornTail and before Kick, and counts it.
 */
#include "game/platform/FirebaseManager.h"

#include "engine/services/AnalyticsSink.h"
#include "game/platform/AnalyticsUploader.h"

namespace dm::game {

void FirebaseManager::SendEvent(const std::string& eventName, const EventPairs& pairs) {
  AnalyticsParams params;
  params.reserve(pairs.size());
  for (const auto& [name, value] : pairs) params.emplace_back(name, value);
  AnalyticsUploader::RepairTornTail();
  AnalyticsSink::Current().LogEvent(eventName, params);
  ++eventsSent_;
  AnalyticsUploader::Kick();
}

}  // namespace dm::game
