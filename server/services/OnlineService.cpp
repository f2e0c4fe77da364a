/*
 * Turns HTTP requests about accounts, saves, leaderboards and achievements into calls on the
 * store, and the store's results into text or JSON answers. Handle screens the path and charges
 * the caller's address; Route then lets account creation and code redemption through on a second
 * per-address limiter without a token, while the other routes first resolve the token to an
 * account and charge that account. Input is checked for shape before it reaches the store, and a
 * store call that reports failure becomes a 500. The limiters hold the state that changes here
 * between requests; the records live in the store.
 */
#include "services/OnlineService.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

#include "services/ServicesServer.h"

namespace dm::services {

namespace {

void Log(const std::string& line) { std::fprintf(stderr, "services: %s\n", line.c_str()); }

HttpResponse Answer(int status, const std::string& body, const char* type = "text/plain") {
  HttpResponse response;
  response.Set(status, body);
  response.contentType = type;
  return response;
}

HttpResponse Json(const nlohmann::json& value) { return Answer(200, value.dump(), "application/json"); }

HttpResponse TooMany(const std::string& what) {
  HttpResponse r = Answer(429, "retry in 1 s; too many " + what);
  r.headers.emplace_back("Retry-After", "1");
  return r;
}

// Wall-clock seconds, for times that are stored and must still mean something after a restart. The
// limiters use SteadySeconds instead, because a clock correction must not refill or freeze them.
std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A whole number in [0, max]; nullopt for anything else (signs, spaces, overflow).
std::optional<std::int64_t> Count(const std::string& text, std::int64_t max) {
  if (text.empty() || text.size() > 16 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  // Sixteen digits at most reach this call, so the largest value is 9,999,999,999,999,999 and
  // strtoll cannot overflow. Leading zeros pass: "007" gives 7.
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v > max) return std::nullopt;
  return v;
}

constexpr std::int64_t kMaxScore = 1'000'000'000'000LL;
// 2^53 is 9,007,199,254,740,992, which has 16 digits; a limit with more digits would be cut short
// by the length check in Count.
constexpr std::int64_t kMaxSaveCount = (1LL << 53);

}  // namespace

// The store is held by reference and must outlive the service.
OnlineService::OnlineService(OnlineStore& store, OnlineLimits limits, NetworkList trustedProxies)
    : store_(store),
      trustedProxies_(std::move(trustedProxies)),
      perAccount_(limits.perAccountPerSecond, limits.perAccountBurst),
      perAddress_(limits.perAddressPerSecond, limits.perAddressBurst),
      joins_(limits.joinsPerAddressPerSecond, limits.joinsPerAddressBurst) {}

bool OnlineService::IsToken(const std::string& text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool OnlineService::IsDisplayName(const std::string& text) {
  // 1 to 24 characters of well-formed UTF-8, no control characters.
  if (text.empty() || text.size() > 96) return false;
  size_t characters = 0;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the sequence length: 0x41 gives 1, and 0xC3 shifted right by 5
    // is 6, which gives 2. A continuation byte such as 0x80 matches no case, gives 0 and is
    // refused as a start.
    size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size() || c < 0x20 || c == 0x7f) return false;
    // The length check above keeps text[i + k] inside the string. Continuation bytes have the form
    // 10xxxxxx, so their top two bits must equal 2.
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
    }
    i += length;
    ++characters;
  }
  // The limit counts characters, not bytes: 24 two-byte letters take 48 bytes and pass. The
  // 96-byte limit at the top is 24 characters of four bytes.
  return characters <= 24;
}

// Checks the shape only, against no list of known names, so a well-formed new name starts a new
// board or achievement when it is first written.
bool OnlineService::IsBoardOrAchievement(const std::string& text) {
  return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

bool OnlineService::IsLinkCode(const std::string& text) {
  return text.size() == OnlineStore::kLinkCodeLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

std::optional<std::string> OnlineService::AccountOf(const HttpRequest& request) {
  const std::string header = request.Header("Authorization");
  const std::string prefix = "Bearer ";
  // A header shorter than the prefix, even an empty one, compares unequal here, so the substr
  // below starts within the string. The match is case-sensitive.
  if (header.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::string token = header.substr(prefix.size());
  // A malformed token is turned away here without costing a database query.
  if (!IsToken(token)) return std::nullopt;
  return store_.Authenticate(token);
}

std::optional<HttpResponse> OnlineService::Handle(const HttpRequest& request) {
  static const char* const kRoutes[] = {"/account",  "/account/name", "/account/link", "/account/link/redeem",
                                        "/save",     "/leaderboard",  "/achievement",  "/achievements"};
  // The whole path must match, so "/save/" is not a route. Other paths return before the limiter
  // and use up none of the address's allowance.
  if (std::find_if(std::begin(kRoutes), std::end(kRoutes), [&](const char* r) { return request.path == r; }) ==
      std::end(kRoutes)) {
    return std::nullopt;
  }
  const std::string address = ServicesServer::PeerAddress(request, trustedProxies_);
  if (!perAddress_.Allow(address, SteadySeconds())) return TooMany("requests from this address");
  return Route(request, address);
}

std::optional<HttpResponse> OnlineService::Route(const HttpRequest& req, const std::string& address) {
  const bool get = req.method == "GET";
  const bool post = req.method == "POST";
  const std::string& path = req.path;
  if (path == "/account" || path == "/account/link/redeem") {
    if (!post) return Answer(405, "method not allowed");
    // Both routes hand out tokens without asking for one, so the address is the only key to limit
    // them by. A wrong method has already been answered and is not charged here.
    if (!joins_.Allow(address, SteadySeconds())) return TooMany("new accounts or link codes from this address");
    return path == "/account" ? CreateAccount(req) : RedeemLink(req);
  }
  const auto account = AccountOf(req);
  if (!account) return Answer(401, "unknown or missing token");
  // The key is the account, not the token, so all installs joined to one account share this
  // allowance.
  if (!perAccount_.Allow(*account, SteadySeconds())) return TooMany("requests for this account");

  if (path == "/account/name" && post) {
    const std::string name = req.Param("name");
    if (!IsDisplayName(name)) return Answer(400, "malformed display name");
    if (!store_.SetDisplayName(*account, name)) return Answer(500, "storage failed");
    return Answer(200, "ok");
  }
  if (path == "/account/link" && post) {
    const auto code = store_.MakeLinkCode(*account, Now());
    if (!code) return Answer(500, "storage failed");
    Log("link code made for account " + *account);
    return Json({{"code", *code}, {"seconds", OnlineStore::kLinkCodeSeconds}});
  }
  if (path == "/save" && post) return UploadSave(req, *account);
  if (path == "/save" && get) {
    const auto saved = store_.LoadSave(*account);
    if (!saved) return Answer(404, "no save");
    // The body is the stored record as it stands, which leaves no room for the count; that travels
    // in a header.
    HttpResponse r = Answer(200, saved->record, "application/json");
    r.headers.emplace_back("X-Save-Count", std::to_string(saved->saveCount));
    return r;
  }
  if (path == "/leaderboard" && get) return ReadBoard(req, *account);
  if (path == "/leaderboard" && post) {
    const std::string board = req.Param("board");
    const auto score = Count(req.Param("score"), kMaxScore);
    if (!IsBoardOrAchievement(board) || !score) return Answer(400, "malformed board or score");
    // Count admits no negative score, so a negative result can only mean failure.
    const std::int64_t best = store_.SubmitScore(*account, board, *score, Now());
    if (best < 0) return Answer(500, "storage failed");
    return Json({{"best", best}});
  }
  if (path == "/achievement" && post) {
    const std::string id = req.Param("id");
    const auto steps = Count(req.Param("steps"), 1'000'000'000);
    if (!IsBoardOrAchievement(id) || !steps) return Answer(400, "malformed achievement or steps");
    const std::int64_t stored = store_.StepAchievement(*account, id, *steps, Now());
    if (stored < 0) return Answer(500, "storage failed");
    return Json({{"steps", stored}});
  }
  if (path == "/achievements" && get) {
    // Starting from an object makes an account without achievements answer {} rather than null.
    nlohmann::json all = nlohmann::json::object();
    for (const auto& [id, steps] : store_.Achievements(*account)) all[id] = steps;
    return Json(all);
  }
  // Handle lets only known paths through, so what arrives here is a known path with a method it
  // does not take.
  return Answer(405, "method not allowed");
}

HttpResponse OnlineService::CreateAccount(const HttpRequest& req) {
  // The default stands in for a missing parameter only; "name=" with nothing after it is an empty
  // name and gets a 400.
  const std::string name = req.HasParam("name") ? req.Param("name") : "Player";
  if (!IsDisplayName(name)) return Answer(400, "malformed display name");
  const auto made = store_.CreateAccount(name, Now());
  if (!made) return Answer(500, "storage failed");
  Log("account " + made->accountId + " made");
  return Json({{"account", made->accountId}, {"token", made->token}});
}

HttpResponse OnlineService::RedeemLink(const HttpRequest& req) {
  std::string code = req.Param("code");
  // The store looks codes up by hash, where "ab" and "AB" have nothing in common, so the case must
  // be settled before the lookup. The cast keeps bytes above 0x7f from reaching toupper as
  // negative values.
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!IsLinkCode(code)) return Answer(400, "malformed link code");
  const auto joined = store_.RedeemLinkCode(code, Now());
  if (!joined) {
    Log("a link code was refused (unknown, spent or expired)");
    return Answer(404, "unknown, spent or expired link code");
  }
  Log("an install joined account " + joined->accountId);
  return Json({{"account", joined->accountId}, {"token", joined->token}});
}

HttpResponse OnlineService::UploadSave(const HttpRequest& req, const std::string& account) {
  const auto count = Count(req.Param("count"), kMaxSaveCount);
  if (!count) return Answer(400, "malformed save count");
  if (req.body.size() > kMaxSaveRecordBytes) return Answer(413, "save record too large");
  nlohmann::json record;
  // Text nested too deeply is never parsed: record stays null and fails the is_object test below.
  // With exceptions turned off, a syntax error yields a discarded value, which ends in the same
  // 400.
  if (ServicesServer::JsonDepthWithin(req.body, kMaxJsonDepth)) record = nlohmann::json::parse(req.body, nullptr, false);
  if (record.is_discarded() || !record.is_object()) return Answer(400, "the save record is not a JSON object");
  // The body is stored as received, not re-serialized from the parsed value; parsing serves only
  // as a check.
  const auto out = store_.UploadSave(account, *count, req.body, Now());
  if (!out.ok) return Answer(500, "storage failed");
  // A losing upload is still a 200: count 11 sent against 12 in use answers in_use false and count
  // 12.
  return Json({{"in_use", out.inUse}, {"count", out.currentCount}});
}

HttpResponse OnlineService::ReadBoard(const HttpRequest& req, const std::string& account) {
  const std::string board = req.Param("board");
  // Count accepts 0, so the lower bound is tested separately below. The ceiling of 100 also makes
  // the later cast to int lossless.
  const auto top = req.HasParam("top") ? Count(req.Param("top"), 100) : std::optional<std::int64_t>(10);
  if (!IsBoardOrAchievement(board) || !top || *top < 1) return Answer(400, "malformed board or top");
  nlohmann::json answer;
  answer["top"] = nlohmann::json::array();
  for (const BoardEntry& e : store_.TopScores(board, static_cast<int>(*top))) {
    answer["top"].push_back({{"name", e.displayName}, {"score", e.score}});
  }
  std::int64_t score = 0;
  // Rank is asked apart from the list, so an account far below the top still learns its place.
  // Without a score both fields are left out.
  if (const auto rank = store_.Rank(account, board, &score)) {
    answer["rank"] = *rank;
    answer["score"] = score;
  }
  return Json(answer);
}

}  // namespace dm::services
