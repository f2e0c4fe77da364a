/*
 * Runs a two-player race match over the real-time client, from the quick-game request to the end
 * of the race. The game's requests enter through Receive and the room's events through the
 * listener callbacks; both steer one coroutine, WorkLoop, whose Tick acts on the phase in
 * _threadType: nation exchange, wait for the map, race with pings. _threadEnd is the stop flag the
 * loop checks around its wait. News for the game goes to AdaptManager as a RECVTYPE or as fields
 * joined by '|'. A loss has to be reported before leftGame, which clears inRoom_ and so silences
 * ReportLoss.
 */
#include "game/match/GPGSMultiManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/match/GPGSManager.h"
#include "game/platform/AdaptManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"

namespace dm::game {
namespace {

void LogLine(const std::string& text) { Log::Info("GPGSMultiManager - " + text); }

// Waits until `seconds` of unscaled time have gone by, counted frame by frame, so a
// paused game (time scale 0) does not hold it up.
Routine WaitRealSeconds(float seconds) {
  // Frame times summed in floats fall a hair short of a round total (five 0.02 s frames
  // make 0.0999999); that hair must not cost a whole extra frame.
  constexpr float kRoundingSlack = 1e-4f;
  float waited = 0.0f;
  while (waited + kRoundingSlack < seconds) {
    co_await NextFrame();
    waited += Time::unscaledDeltaTime();
  }
}

// Where a UTF-8 character starting at text[i] ends (a broken byte counts as one).
std::size_t NextCharacter(const std::string& text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 1;
  if (lead >= 0xF0) length = 4;
  else if (lead >= 0xE0) length = 3;
  else if (lead >= 0xC0) length = 2;
  // Stops early at the end of the text or at a byte that is no continuation: for E2 82 41 the lead
  // asks for three bytes, but 41 is a letter of its own, so the result is i + 2. It is at least i
  // + 1, which keeps the callers' loops moving.
  std::size_t end = i + 1;
  while (end < text.size() && end < i + length && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end;
}

}  // namespace

// ---- Message bytes ----

std::vector<std::uint8_t> GPGSMultiManager::EncodeText(PTPMESSAGE type, const std::string& text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() + 1);
  bytes.push_back(static_cast<std::uint8_t>(type));
  // One '?' stands for a whole non-ASCII character: "Zoé" is four bytes in UTF-8 and goes out as
  // the type byte, Z, o and '?'.
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      bytes.push_back(c);
      ++i;
    } else {
      bytes.push_back('?');
      i = NextCharacter(text, i);
    }
  }
  return bytes;
}

std::string GPGSMultiManager::DecodeText(const std::vector<std::uint8_t>& data) {
  std::string text;
  if (data.size() <= 1) return text;
  text.reserve(data.size() - 1);
  for (std::size_t i = 1; i < data.size(); ++i) text.push_back(data[i] < 0x80 ? static_cast<char>(data[i]) : '?');
  return text;
}

std::vector<std::uint8_t> GPGSMultiManager::EncodeMapIndex(int mapIndex) {
  const auto v = static_cast<std::uint32_t>(mapIndex);
  return {GAME_MAPINDEX, static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

int GPGSMultiManager::DecodeMapIndex(const std::vector<std::uint8_t>& data) {
  std::uint32_t v = 0;
  // Undoes the big-endian order of EncodeMapIndex: map 300 travels as 00 00 01 2C and comes back
  // as (1 << 8) | 0x2C. A short message yields a number from the bytes it has, so ReceiveMapIndex
  // checks the length first.
  for (std::size_t i = 1; i < 5 && i < data.size(); ++i) v = (v << 8) | data[i];
  return static_cast<int>(v);
}

// The names end up in '|'-separated texts, where a '|' of their own would shift the fields after
// it. The limit counts characters, not bytes, so it does not cut a name inside a multi-byte
// character.
std::string GPGSMultiManager::CleanName(const std::string& name) {
  std::string clean;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size() && characters < kMaxNameChars; ++characters) {
    const std::size_t end = NextCharacter(name, i);
    const auto c = static_cast<unsigned char>(name[i]);
    const bool broken = c >= 0x80 && (end - i < 2 || c < 0xC0);
    if (c < 0x20 || c == 0x7F || c == '|' || broken) clean.push_back('?');
    else clean.append(name, i, end - i);
    i = end;
  }
  return clean;
}

// ---- The game's requests ----

void GPGSMultiManager::Receive(SENDTYPE type, int num1, int num2, const std::string& str) {
  switch (type) {
    case SENDTYPE::GAME_MULTIGAME: {
      RealTimeMultiplayerClient* client = Client();
      // Without a client the play-services sign-in decides. A signed-out player is sent to SignIn
      // with the match request pending, and signinSuccess raises onStartMatchSearch once it
      // succeeds.
      const bool signedIn = client != nullptr ? client->IsSignedIn() : GPGSManager::Instance()->IsSignedIn();
      if (signedIn) {
        showWaitDialog();
        startQuickGame();
      } else {
        GPGSManager::Instance()->SignIn(GPGSManager::kSignInMultiGame);
      }
      return;
    }
    case SENDTYPE::GAME_MAPINDEX:
      // The map in num1 must be from 1 to MetaInfo::multiStageCount: the opponent's
      // ReceiveMapIndex refuses any other and would not start.
      Send(EncodeMapIndex(num1));
      StartRace(num1);
      return;
    case SENDTYPE::GAME_CROSSDATA: Send(EncodeText(GAME_CROSSDATA, str)); return;
    case SENDTYPE::GAME_REMATCH:
      _threadEnd = true;
      StartCoroutine(RematchSend());
      return;
    case SENDTYPE::GAME_EXIT:
      // The message has to go out before leftGame gives up the room it travels through.
      Send({GAME_EXIT});
      leftGame();
      return;
    case SENDTYPE::GAME_START_REMATCH: gameStart(); return;
    default: return;
  }
}

void GPGSMultiManager::startQuickGame() {
  showWaitDialog();
  RealTimeMultiplayerClient* client = Client();
  if (client == nullptr) {
    LogLine("no real-time client on this platform");
    return;
  }
  // Set when the room is asked for, not when it connects, so a connection lost during the search
  // is reported and Destroy still leaves the room.
  inRoom_ = true;
  lossReported_ = false;
  client->CreateQuickGame(1, 1, 1, this);
}

void GPGSMultiManager::gameStart() {
  // Phase and flag are set before the loop starts: _threadEnd is still true after a rematch
  // request, and WorkLoop would end at once.
  _threadType = THREAD_USERDATA_EXCHANGE;
  _threadEnd = false;
  // A rematch repeats the whole exchange: the opponent's nation from the last race would
  // otherwise let the first connector pick a map before the other side has started again.
  _enemyNation.clear();
  lossReported_ = false;
  // One work loop at a time: a new exchange replaces the running one.
  if (workLoop_.IsRunning()) StopCoroutine(workLoop_);
  workLoop_ = StartCoroutine(WorkLoop());
  AdaptManager::Instance()->Receive(RECVTYPE::GAME_MATCHREADY);
}

void GPGSMultiManager::leftGame() {
  DismissWaitDialog();
  if (RealTimeMultiplayerClient* client = Client()) client->LeaveRoom();
  _threadEnd = true;
  inRoom_ = false;
  _myName.clear();
  _myNation.clear();
  _enemyName.clear();
  _enemyNation.clear();
}

// Also fills _enemyName, which is all ReceiveMapIndex calls it for. Both sides must see the
// participants in the same order for exactly one to pick the map: with [A, B], A gets true and the
// name of B, while B gets false and the name of A.
bool GPGSMultiManager::isFirstConnector() {
  RealTimeMultiplayerClient* client = Client();
  if (client == nullptr) return false;
  const std::vector<MatchParticipant> participants = client->GetConnectedParticipants();
  const MatchParticipant self = client->GetSelf();
  LogLine("me: " + CleanName(client->LocalDisplayName()) + " (" + CleanName(client->LocalPlayerId()) + ")");
  for (const MatchParticipant& p : participants) {
    LogLine("participant: " + CleanName(p.participantId) + " " + CleanName(p.displayName));
  }
  if (participants.size() < 2) {
    // The opponent is already gone; its loss is reported by the client's own callbacks.
    LogLine("fewer than two participants; no map is picked");
    return false;
  }
  if (participants[0].participantId == self.participantId) {
    _enemyName = CleanName(participants[1].displayName);
    return true;
  }
  _enemyName = CleanName(participants[0].displayName);
  return false;
}

void GPGSMultiManager::showWaitDialog() { AdaptManager::Instance()->SendShowDialog(); }
void GPGSMultiManager::DismissWaitDialog() { AdaptManager::Instance()->SendHideDialog(); }

// ---- The work loop ----

Routine GPGSMultiManager::WorkLoop() {
  workLoopRunning_ = true;
  tickCount_ = 0;
  while (!_threadEnd) {
    co_await WaitRealSeconds(kTickSeconds);
    // The flag may have been raised during the wait; a tick now would act on a match that is
    // already over.
    if (_threadEnd) break;
    Tick();
  }
  _threadType = THREAD_NONE;
  workLoopRunning_ = false;
}

void GPGSMultiManager::Tick() {
  switch (_threadType) {
    case THREAD_USERDATA_EXCHANGE:
      Send(EncodeText(GAME_ACCNATION, _myNation));
      if (!_enemyNation.empty()) {
        // Moved on before the bridge is asked: its answer comes back through Receive to StartRace,
        // which sets THREAD_GAME_START, and assigning the phase afterwards would overwrite that.
        _threadType = THREAD_GAME_READY;
        // The first connector picks the map; the bridge answers in this same tick.
        if (isFirstConnector()) AdaptManager::Instance()->Receive(RECVTYPE::GAME_MAPINDEX);
      }
      return;
    // Still repeated, because the opponent may have cleared an earlier nation in its own gameStart
    // and cannot leave the exchange without one.
    case THREAD_GAME_READY: Send(EncodeText(GAME_ACCNATION, _myNation)); return;
    case THREAD_GAME_START:
      if (++tickCount_ < kTicksPerPing) return;
      tickCount_ = 0;
      // Counts ping periods since the opponent's last PING, which sets the counter back to 0. With
      // a limit of 3, say, the third silent period in a row would end the match.
      if (++_pingTimer >= kPingPeriodsToLoss) {
        _pingTimer = 0;
        _threadEnd = true;
        LogLine("no ping from the opponent for " + std::to_string(kPingPeriodsToLoss) + " periods");
        ReportLoss(RECVTYPE::GAME_ENEMYDISCONNECT);
        leftGame();
        return;
      }
      Send({PING});
      return;
    default:
      _threadEnd = true;
      _threadType = THREAD_NONE;
      return;
  }
}

void GPGSMultiManager::StartRace(int mapIndex) {
  // Both sides come through here, the one that picked the map from Receive and the other from
  // ReceiveMapIndex.
  const std::string text = std::to_string(static_cast<int>(RECVTYPE::GAME_MATCHSTART)) + "|" + _myNation + "|" +
                           _myName + "|" + _enemyNation + "|" + _enemyName + "|" + std::to_string(mapIndex);
  _threadType = THREAD_GAME_START;
  LogLine("race on map " + std::to_string(mapIndex) + " against " + _enemyName);
  DismissWaitDialog();
  AdaptManager::Instance()->AdaptReceiveString(text);
}

void GPGSMultiManager::ReceiveMapIndex(const std::vector<std::uint8_t>& data) {
  if (data.size() != 5) {
    LogLine("map message of " + std::to_string(data.size()) + " bytes refused");
    return;
  }
  const int mapIndex = DecodeMapIndex(data);
  // The number comes from the other device: FF FF FF FF decodes to -1 and is refused here before
  // it can name a map.
  if (mapIndex < 1 || mapIndex > MetaInfo::multiStageCount) {
    LogLine("map " + std::to_string(mapIndex) + " refused: race maps are 1 to " +
            std::to_string(MetaInfo::multiStageCount));
    return;
  }
  // The first connector picks the map in the tick it learns this side's nation, so its
  // map can arrive before this side's own tick has looked the opponent's name up.
  if (_enemyName.empty()) isFirstConnector();
  StartRace(mapIndex);
}

Routine GPGSMultiManager::RematchSend() {
  _threadEnd = true;
  co_await WaitRealSeconds(kRematchWaitSeconds);
  Send({GAME_REMATCH});
  co_await WaitRealSeconds(kRematchTailSeconds);
}

Routine GPGSMultiManager::RematchReceipt() {
  _threadEnd = true;
  co_await WaitRealSeconds(kRematchWaitSeconds);
  AdaptManager::Instance()->Receive(RECVTYPE::GAME_REMATCH);
  co_await WaitRealSeconds(kRematchTailSeconds);
}

void GPGSMultiManager::ReportLoss(RECVTYPE type) {
  // One departure can arrive as an exit message, a participant leaving and a peer disconnecting;
  // the first report wins until the next gameStart or startQuickGame. The flag is set before the
  // call, so a report made from inside it is ignored too.
  if (!inRoom_ || lossReported_) return;
  lossReported_ = true;
  AdaptManager::Instance()->Receive(type);
}

bool GPGSMultiManager::Send(const std::vector<std::uint8_t>& data) {
  RealTimeMultiplayerClient* client = Client();
  return client != nullptr && client->SendReliableMessageToAll(data);
}

// ---- Room listener ----

void GPGSMultiManager::OnRoomSetupProgress(float percent) {
  DismissWaitDialog();
  RealTimeMultiplayerClient* client = Client();
  // The one place that fills the own name and nation. They last through rematches in the same
  // room, until leftGame clears them.
  _myName = CleanName(client != nullptr ? client->LocalDisplayName() : std::string());
  _myNation = MainManager::Instance()->nation;
  if (_myNation.empty()) LogLine("own nation unknown; the opponent waits for it");
  AdaptManager::Instance()->AdaptReceiveString(std::to_string(static_cast<int>(RECVTYPE::GAME_MATCHROOMCREATE)) +
                                               "|" + _myNation + "|" + _myName);
}

void GPGSMultiManager::OnRoomConnected(bool success) {
  if (!success) {
    _threadEnd = true;
    Log::Info("room connect fail");
    return;
  }
  RealTimeMultiplayerClient* client = Client();
  if (client != nullptr && client->GetConnectedParticipants().size() >= 2) gameStart();
}

void GPGSMultiManager::OnLeftRoom() {
  _threadEnd = true;
  inRoom_ = false;
}

void GPGSMultiManager::OnParticipantLeft(const MatchParticipant& participant) {
  LogLine("participant left: " + CleanName(participant.participantId));
  // The opponent may vanish without its exit message; the race must not go on alone.
  ReportLoss(RECVTYPE::GAME_ENEMYDISCONNECT);
  leftGame();
}

void GPGSMultiManager::OnPeersConnected(const std::vector<std::string>& participantIds) {
  for (const std::string& id : participantIds) LogLine("peer connected: " + CleanName(id));
}

void GPGSMultiManager::OnPeersDisconnected(const std::vector<std::string>& participantIds) {
  for (const std::string& id : participantIds) LogLine("peer disconnected: " + CleanName(id));
  ReportLoss(RECVTYPE::GAME_ENEMYDISCONNECT);
  leftGame();
}

void GPGSMultiManager::OnConnectionLost(const std::string& reason) {
  LogLine("connection to the match service lost: " + reason.substr(0, 200));
  ReportLoss(RECVTYPE::GAME_SELFDISCONNECT);
  leftGame();
}

void GPGSMultiManager::OnServiceRefused(const std::string& reason) {
  // The service's text can be of any length, so the log and the toast get at most 200 bytes of it.
  const std::string shown = reason.empty() ? std::string("The match server refused this game") : reason.substr(0, 200);
  LogLine("the match service refused this game: " + shown);
  AdaptManager::Instance()->SendToastMessage(shown);
  _threadEnd = true;
}

void GPGSMultiManager::OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                                 const std::vector<std::uint8_t>& data) {
  if (data.empty()) return;
  switch (data[0]) {
    case GAME_ACCNATION: {
      const std::string nation = DecodeText(data);
      // Empty keeps the exchange waiting; anything that is not a code shows as no flag.
      _enemyNation = nation.empty() || AdaptManager::IsNationCode(nation) ? nation : "none";
      return;
    }
    case GAME_MAPINDEX: ReceiveMapIndex(data); return;
    case GAME_CROSSDATA: {
      // The extra 1 is the type byte, so the limit applies to the text alone.
      if (data.size() > kMaxCrossDataBytes + 1) {
        LogLine("cross-data of " + std::to_string(data.size()) + " bytes dropped");
        return;
      }
      AdaptManager::Instance()->AdaptReceiveString(std::to_string(static_cast<int>(RECVTYPE::GAME_CROSSDATA)) + "|" +
                                                   DecodeText(data));
      return;
    }
    case GAME_REMATCH:
      _threadEnd = true;
      StartCoroutine(RematchReceipt());
      return;
    // The room is not left here; a departure callback that follows does that, and lossReported_
    // keeps it from reporting the same loss again.
    case GAME_EXIT: ReportLoss(RECVTYPE::GAME_ENEMYDISCONNECT); return;
    case PING: _pingTimer = 0; return;
    default: return;  // GAME_START and unknown types
  }
}

void GPGSMultiManager::Destroy() {
  // The client keeps a pointer to its listener; it must not outlive this one's use.
  if (inRoom_) {
    if (RealTimeMultiplayerClient* client = Client()) client->LeaveRoom();
    inRoom_ = false;
  }
  MonoSingleton<GPGSMultiManager>::Destroy();
}

}  // namespace dm::game
