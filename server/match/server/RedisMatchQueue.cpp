#include "match/server/RedisMatchQueue.h"

#include <hiredis/hiredis.h>

#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <memory>

namespace dm::match {
namespace {

constexpr const char* kQueueKey = "dm:match:queue";
constexpr const char* kSequenceKey = "dm:match:sequence";
constexpr const char* kTicketPrefix = "dm:match:ticket:";
constexpr const char* kHoldPrefix = "dm:match:hold:";
// How long one Redis call may take before the node treats Redis as gone.
constexpr int kRedisTimeoutMs = 2000;

// KEYS: queue, sequence. ARGV: this node, the newcomer's member, ticket TTL (ms), ticket
// key prefix, the newcomer's own player id (may be empty), hold key prefix, hold time (ms),
// how long the newcomer may still claim it (ms).
// Returns {"pair", member} for a ticket of this node (taken from the queue), {"elsewhere",
// node} when the oldest waits on another node, or {"queued"}.
//
// A newcomer sent elsewhere takes the oldest ticket out of the queue and holds it under
// its own player id, so it finds that opponent when it asks again over there instead of
// chasing whoever is oldest by then. Once the hold lapses the ticket's node puts it back
// into the queue for anyone, but the newcomer may still claim it a while longer: arriving
// late, before its node put the ticket back, it would otherwise queue beside it, and two
// tickets in the queue never meet each other. The id is the player's word and nobody checks it:
// posing as another player gets only the opponent that player would have met, and the
// real one is paired as usual. Tickets whose node let them lapse are swept out on the way.
constexpr const char* kPairScript = R"lua(
if ARGV[5] ~= '' then
  local held = redis.call('GET', ARGV[6] .. 'player:' .. ARGV[5])
  if held then
    redis.call('DEL', ARGV[6] .. 'player:' .. ARGV[5], ARGV[6] .. 'ticket:' .. held)
    if redis.call('GET', ARGV[4] .. held) == ARGV[1] then
      redis.call('ZREM', KEYS[1], held)
      redis.call('DEL', ARGV[4] .. held)
      return {'pair', held}
    end
  end
end
for _, member in ipairs(redis.call('ZRANGE', KEYS[1], 0, 63)) do
  local node = redis.call('GET', ARGV[4] .. member)
  if not node then
    redis.call('ZREM', KEYS[1], member)
  elseif node == ARGV[1] then
    redis.call('ZREM', KEYS[1], member)
    redis.call('DEL', ARGV[4] .. member)
    return {'pair', member}
  else
    if ARGV[5] ~= '' then
      redis.call('ZREM', KEYS[1], member)
      redis.call('SET', ARGV[6] .. 'player:' .. ARGV[5], member, 'PX', ARGV[8])
      redis.call('SET', ARGV[6] .. 'ticket:' .. member, ARGV[5], 'PX', ARGV[7])
    end
    return {'elsewhere', node}
  end
end
local sequence = redis.call('INCR', KEYS[2])
redis.call('ZADD', KEYS[1], sequence, ARGV[2])
redis.call('SET', ARGV[4] .. ARGV[2], ARGV[1], 'PX', ARGV[3])
return {'queued'}
)lua";

// KEYS: the ticket's key, queue, the ticket's hold key. ARGV: TTL (ms), member. Keeps a
// waiting ticket alive, and puts it back at the head of the queue when a hold on it
// lapsed unclaimed.
constexpr const char* kRefreshScript = R"lua(
if redis.call('PEXPIRE', KEYS[1], ARGV[1]) == 0 then return 0 end
if not redis.call('ZSCORE', KEYS[2], ARGV[2]) and redis.call('EXISTS', KEYS[3]) == 0 then
  redis.call('ZADD', KEYS[2], 0, ARGV[2])
end
return 1
)lua";

struct ReplyFree {
  void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

Reply Command(redisContext* redis, const char* format, ...) __attribute__((format(printf, 2, 3)));
Reply Command(redisContext* redis, const char* format, ...) {
  va_list args;
  va_start(args, format);
  void* reply = redisvCommand(redis, format, args);
  va_end(args);
  return Reply(static_cast<redisReply*>(reply));
}

}  // namespace

bool ParseHostPort(const std::string& text, std::string* host, uint16_t* port) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str() + colon + 1, &end, 10);
  if (*end != '\0' || value < 1 || value > 65535) return false;
  *host = text.substr(0, colon);
  *port = static_cast<uint16_t>(value);
  return true;
}

RedisMatchQueue::RedisMatchQueue(RedisQueueOptions options)
    : options_(std::move(options)),
      node_(options_.advertiseHost + ":" + std::to_string(options_.advertisePort)),
      // A restarted node reuses its address and ticket numbers: the start time keeps the
      // tickets of its previous life (still alive until their TTL) from passing for new ones.
      memberPrefix_(node_ + "#" +
                    std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + "#") {}

RedisMatchQueue::~RedisMatchQueue() {
  {
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopSignal_.notify_all();
  if (refresher_.joinable()) refresher_.join();
  std::lock_guard lock(mutex_);
  if (redis_ != nullptr) {
    for (const auto& [id, ticket] : mine_) Forget(Member(id));
    redisFree(redis_);
  }
}

void RedisMatchQueue::Log(const std::string& line) const {
  if (options_.log) options_.log(line);
}

std::string RedisMatchQueue::Member(uint64_t ticketId) const { return memberPrefix_ + std::to_string(ticketId); }

bool RedisMatchQueue::EnsureConnected() {
  if (redis_ != nullptr && redis_->err == 0) return true;
  if (redis_ != nullptr) {
    Log(std::string("redis connection lost: ") + redis_->errstr);
    redisFree(redis_);
    redis_ = nullptr;
  }
  timeval timeout{kRedisTimeoutMs / 1000, (kRedisTimeoutMs % 1000) * 1000};
  redis_ = redisConnectWithTimeout(options_.host.c_str(), options_.port, timeout);
  if (redis_ == nullptr || redis_->err != 0) {
    if (redis_ != nullptr) {
      redisFree(redis_);
      redis_ = nullptr;
    }
    return false;
  }
  redisSetTimeout(redis_, timeout);
  return true;
}

bool RedisMatchQueue::Start(std::string* error) {
  if (options_.advertiseHost.empty() || options_.advertisePort == 0) {
    if (error) *error = "a cluster node needs the address players reach it at (--advertise HOST:PORT)";
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    if (!EnsureConnected()) {
      if (error) *error = "cannot reach redis at " + options_.host + ":" + std::to_string(options_.port);
      return false;
    }
    Reply pong = Command(redis_, "PING");
    if (!pong || pong->type == REDIS_REPLY_ERROR) {
      if (error) *error = "redis at " + options_.host + ":" + std::to_string(options_.port) + " does not answer";
      return false;
    }
  }
  refresher_ = std::thread([this] { RefreshLoop(); });
  return true;
}

Pairing RedisMatchQueue::PairOrEnqueue(const Ticket& newcomer) {
  std::lock_guard lock(mutex_);
  Pairing pairing;
  const std::string member = Member(newcomer.id);
  const std::string ttl = std::to_string(options_.ticketTtlMs);
  // A ticket of ours may have been cancelled here between the script and this lock: then
  // the script already took it out and we ask again. Bounded: each retry removes a ticket.
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (!EnsureConnected()) {
      Log("redis unreachable: the ticket of " + newcomer.who.id + " waits on this node only");
      mine_.emplace(newcomer.id, newcomer);  // the local expiry still answers the player
      return pairing;
    }
    // Claimable until the ticket is surely back in the queue (its node refreshes every
    // third of the TTL) or paired.
    const int claimMs = options_.holdMs + options_.ticketTtlMs;
    Reply reply = Command(redis_, "EVAL %s 2 %s %s %s %s %s %s %s %s %d %d", kPairScript, kQueueKey, kSequenceKey,
                          node_.c_str(), member.c_str(), ttl.c_str(), kTicketPrefix, newcomer.playerId.c_str(),
                          kHoldPrefix, options_.holdMs, claimMs);
    if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements < 1 ||
        reply->element[0]->type != REDIS_REPLY_STRING) {
      Log(std::string("redis pairing failed: ") + (reply && reply->type == REDIS_REPLY_ERROR ? reply->str : "no answer"));
      mine_.emplace(newcomer.id, newcomer);
      return pairing;
    }
    const std::string verdict = reply->element[0]->str;
    const std::string value =
        reply->elements > 1 && reply->element[1]->type == REDIS_REPLY_STRING ? reply->element[1]->str : std::string();
    if (verdict == "queued") {
      mine_.emplace(newcomer.id, newcomer);
      return pairing;
    }
    if (verdict == "elsewhere") {
      if (ParseHostPort(value, &pairing.elsewhereHost, &pairing.elsewherePort)) return pairing;
      // The script held that ticket for us, so the next try passes over it.
      Log("redis queue names a node without a usable address; passing over it");
      pairing = Pairing{};
      continue;
    }
    // "pair": one of ours, by its id after our prefix (a previous life's is just dropped).
    if (value.compare(0, memberPrefix_.size(), memberPrefix_) != 0) continue;
    const uint64_t id = std::strtoull(value.c_str() + memberPrefix_.size(), nullptr, 10);
    auto it = mine_.find(id);
    if (it != mine_.end()) {
      pairing.opponent = it->second;
      mine_.erase(it);
      return pairing;
    }
  }
  mine_.emplace(newcomer.id, newcomer);
  return pairing;
}

void RedisMatchQueue::Forget(const std::string& member) {
  if (!EnsureConnected()) return;
  Command(redis_, "ZREM %s %s", kQueueKey, member.c_str());
  Command(redis_, "DEL %s%s", kTicketPrefix, member.c_str());
}

bool RedisMatchQueue::Cancel(uint64_t ticketId) {
  std::lock_guard lock(mutex_);
  if (mine_.erase(ticketId) == 0) return false;
  Forget(Member(ticketId));
  return true;
}

std::vector<Ticket> RedisMatchQueue::Expire(int host, uint64_t queuedBeforeMs) {
  std::lock_guard lock(mutex_);
  std::vector<Ticket> expired;
  for (auto it = mine_.begin(); it != mine_.end();) {
    if (it->second.peer.host == host && it->second.queuedAtMs < queuedBeforeMs) {
      expired.push_back(it->second);
      Forget(Member(it->first));
      it = mine_.erase(it);
    } else {
      ++it;
    }
  }
  return expired;
}

std::size_t RedisMatchQueue::Waiting() const {
  std::lock_guard lock(mutex_);
  if (redis_ == nullptr || redis_->err != 0) return mine_.size();
  Reply reply = Command(redis_, "ZCARD %s", kQueueKey);
  if (!reply || reply->type != REDIS_REPLY_INTEGER) return mine_.size();
  return static_cast<std::size_t>(reply->integer);
}

void RedisMatchQueue::RefreshLoop() {
  const auto every = std::chrono::milliseconds(std::max(options_.ticketTtlMs / 3, 50));
  std::unique_lock stopLock(stopMutex_);
  while (!stopSignal_.wait_for(stopLock, every, [this] { return stopping_; })) {
    std::lock_guard lock(mutex_);
    if (mine_.empty() || !EnsureConnected()) continue;
    for (const auto& [id, ticket] : mine_) {
      const std::string member = Member(id);
      redisAppendCommand(redis_, "EVAL %s 3 %s%s %s %sticket:%s %d %s", kRefreshScript, kTicketPrefix, member.c_str(), kQueueKey,
                         kHoldPrefix, member.c_str(), options_.ticketTtlMs, member.c_str());
    }
    for (std::size_t i = 0; i < mine_.size(); ++i) {
      void* reply = nullptr;
      if (redisGetReply(redis_, &reply) != REDIS_OK) break;
      freeReplyObject(reply);
    }
  }
}

}  // namespace dm::match
