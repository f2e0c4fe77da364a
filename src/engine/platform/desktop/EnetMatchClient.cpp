/*
 * Searches for a match over a match::MatchClient and turns its events into calls on a
 * RealTimeRoomListener. CreateQuickGame records the search and opens or reuses a connection;
 * PlatformSystem calls Service each frame, which takes the client's events and hands them to
 * Handle. A failed connection goes to OnConnectFailed, which may start a local server and try
 * again. A null client_ means there is no connection, open or in progress, and the next search
 * makes one. The listener is kept as a plain pointer, so it must outlive its use by later Service
 * calls.
 */
#include "engine/platform/desktop/EnetMatchClient.h"

#include <charconv>

#include "engine/core/Log.h"
#include "match/client/MatchClient.h"

namespace dm {
namespace {

void LogLine(const std::string& text) { Log::Info("Match client: " + text); }

MatchParticipant FromWire(const match::Participant& p) { return {p.id, p.displayName}; }

}  // namespace

bool EnetMatchClient::ParseServer(const std::string& text, std::string& host, std::uint16_t& port) {
  // Splits at the last colon: "host:7000" gives "host" and 7000. An empty host or an empty port is
  // refused, and the outputs are written only on success.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  unsigned value = 0;
  const char* first = text.data() + colon + 1;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  // The port is parsed into a wider type so that 70000 is refused here; cast straight to 16 bits
  // it would become 4464.
  if (ec != std::errc() || end != last || value == 0 || value > 65535) return false;
  host = text.substr(0, colon);
  port = static_cast<std::uint16_t>(value);
  return true;
}

EnetMatchClient::EnetMatchClient(EnetMatchClientConfig config) : config_(std::move(config)) {
  if (!config_.localPlayer) config_.localPlayer = [] { return PlayServicesClient::Current().LocalPlayer(); };
  if (!config_.signedIn) config_.signedIn = [] { return PlayServicesClient::Current().IsAuthenticated(); };
  host_ = "127.0.0.1";
  port_ = config_.localPort;
  // True when no server is configured, which is what allows OnConnectFailed to start one on this
  // machine.
  zeroSetUp_ = config_.server.empty();
  if (!zeroSetUp_ && !ParseServer(config_.server, host_, port_)) {
    Log::Warning("Match client: matchServer \"" + config_.server.substr(0, 80) +
                 "\" is not host:port; using this machine's match server");
    // An unreadable setting is treated like an empty one, including the permission to start a
    // local server.
    host_ = "127.0.0.1";
    port_ = config_.localPort;
    zeroSetUp_ = true;
  }
}

EnetMatchClient::~EnetMatchClient() = default;

bool EnetMatchClient::IsSignedIn() const { return config_.signedIn(); }

std::string EnetMatchClient::LocalDisplayName() const { return config_.localPlayer().displayName; }
std::string EnetMatchClient::LocalPlayerId() const { return config_.localPlayer().playerId; }

void EnetMatchClient::Open(const std::string& host, std::uint16_t port, int timeoutMs) {
  match::ClientOptions options;
  options.host = host;
  options.port = port;
  // The player's identity is read at connection time, so each new connection uses the one current
  // then.
  options.playerId = LocalPlayerId();
  options.displayName = LocalDisplayName();
  options.connectTimeoutMs = timeoutMs;
  client_ = std::make_unique<match::MatchClient>(options);
  LogLine("connecting to " + host + ":" + std::to_string(port));
  // Asked for before the connection is up. The search terms come from the members, so a retry from
  // OnConnectFailed repeats the same search.
  client_->QuickMatch(minOpponents_, maxOpponents_, variant_);
}

// The first progress report is queued, not sent from here, so the listener hears it from the next
// Service call and not in the middle of its own call.
void EnetMatchClient::CreateQuickGame(int minOpponents, int maxOpponents, int variant, RealTimeRoomListener* listener) {
  listener_ = listener;
  searching_ = true;
  minOpponents_ = minOpponents;
  maxOpponents_ = maxOpponents;
  variant_ = variant;
  // The search is under way from the player's point of view, whatever the network says.
  pending_.push_back([](RealTimeRoomListener& l) { l.OnRoomSetupProgress(0.0f); });
  if (client_ != nullptr && client_->IsConnected()) {
    client_->QuickMatch(minOpponents, maxOpponents, variant);
    return;
  }
  // A connection still being made carries the request with it.
  if (client_ != nullptr) {
    client_->QuickMatch(minOpponents, maxOpponents, variant);
    return;
  }
  // With no server configured, the first attempt only finds out whether a match server is already
  // listening on this machine, so it has its own time limit. Once a local server has been tried,
  // the normal limit applies.
  const bool probe = zeroSetUp_ && !localServerTried_;
  Open(host_, port_, probe ? config_.probeTimeoutMs : config_.connectTimeoutMs);
}

bool EnetMatchClient::SendReliableMessageToAll(const std::vector<std::uint8_t>& data) {
  return client_ != nullptr && client_->SendReliable(data);
}

std::vector<MatchParticipant> EnetMatchClient::GetConnectedParticipants() const {
  std::vector<MatchParticipant> out;
  if (client_ == nullptr) return out;
  for (const match::Participant& p : client_->Participants()) out.push_back(FromWire(p));
  return out;
}

MatchParticipant EnetMatchClient::GetSelf() const {
  // Before there is a connection the id is empty, but the name is already known.
  if (client_ == nullptr) return {"", LocalDisplayName()};
  return FromWire(client_->Self());
}

void EnetMatchClient::LeaveRoom() {
  // Clearing the flag makes a connection failure that arrives later end quietly in
  // OnConnectFailed. The client itself is kept, so the next search can reuse it.
  searching_ = false;
  if (client_ != nullptr) client_->LeaveRoom();
}

void EnetMatchClient::OnConnectFailed(const std::string& why) {
  LogLine(why);
  // The text in `why` belongs to the event list held by Service, so it stays valid after the
  // client is gone.
  client_.reset();
  // A search the player already left needs no second try.
  if (!searching_) return;
  if (zeroSetUp_ && !localServerTried_) {
    // Set before the attempt, and not cleared by any method here, so a second failure ends the
    // search instead of starting another server.
    localServerTried_ = true;
    std::string error;
    if (config_.startLocalServer && config_.startLocalServer(port_, &error)) {
      LogLine("started a match server in this game on port " + std::to_string(port_));
    } else {
      // Another copy of the game may have won the port a moment ago: try it once more.
      LogLine("no match server of our own (" + (error.empty() ? std::string("none built in") : error) + ")");
    }
    Open(host_, port_, config_.connectTimeoutMs);
    return;
  }
  // No attempts are left: the search is over and the listener is told that there is no room.
  searching_ = false;
  if (listener_ != nullptr) listener_->OnRoomConnected(false);
}

void EnetMatchClient::Handle(const match::Event& e) {
  using match::EventType;
  // A callback may start a new search with another listener; the local copy keeps both calls of a
  // refusal going to the same one.
  RealTimeRoomListener* l = listener_;
  switch (e.type) {
    case EventType::ServerConnected: LogLine("connected as " + client_->Self().id); return;
    case EventType::ConnectFailed: OnConnectFailed(e.text); return;
    case EventType::Refused:
      LogLine("refused: " + e.text);
      // Dropped before the listener is told, so a search started from within the callback opens a
      // new connection.
      client_.reset();
      if (l != nullptr) {
        l->OnServiceRefused(e.text);
        l->OnRoomConnected(false);
      }
      return;
    case EventType::RoomSetupProgress:
      if (l != nullptr) l->OnRoomSetupProgress(e.percent);
      return;
    case EventType::RoomConnected:
      searching_ = false;
      // Kept so that the names can still be found when a ParticipantLeft event, which carries only
      // ids, arrives.
      lastParticipants_ = GetConnectedParticipants();
      if (l != nullptr) l->OnRoomConnected(true);
      return;
    case EventType::RoomConnectFailed:
      LogLine("no room: " + e.text);
      if (l != nullptr) l->OnRoomConnected(false);
      return;
    case EventType::PeersConnected:
      if (l != nullptr) l->OnPeersConnected(e.ids);
      return;
    case EventType::ParticipantLeft:
      if (l != nullptr) {
        for (const std::string& id : e.ids) {
          // If the id is not in the saved list, the listener still gets it, with an empty name.
          MatchParticipant who{id, ""};
          for (const MatchParticipant& p : lastParticipants_) {
            if (p.participantId == id) who = p;
          }
          l->OnParticipantLeft(who);
        }
      }
      return;
    case EventType::PeersDisconnected:
      if (l != nullptr) l->OnPeersDisconnected(e.ids);
      return;
    case EventType::Message:
      if (l != nullptr) l->OnRealTimeMessageReceived(true, e.senderId, e.data);
      return;
    case EventType::LeftRoom:
      if (l != nullptr) l->OnLeftRoom();
      return;
    case EventType::ConnectionLost:
      LogLine(e.text);
      // The next search connects afresh.
      client_.reset();
      if (l != nullptr) l->OnConnectionLost(e.text);
      return;
  }
}

void EnetMatchClient::Service() {
  std::vector<std::function<void(RealTimeRoomListener&)>> reports;
  // Swapped out before the loop because a report may lead the listener to call CreateQuickGame,
  // which appends to pending_; that report then waits for the next call.
  reports.swap(pending_);
  for (auto& report : reports) {
    if (listener_ != nullptr) report(*listener_);
  }
  if (client_ == nullptr) return;
  client_->Service();
  // Handling an event can replace or drop the connection: take its events first.
  match::MatchClient* serviced = client_.get();
  std::vector<match::Event> events = serviced->TakeEvents();
  for (const match::Event& e : events) {
    Handle(e);
    if (client_.get() != serviced) break;
  }
}

}  // namespace dm
