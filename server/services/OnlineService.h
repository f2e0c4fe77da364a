#pragma once
// The online play services over HTTP. An install's first call makes it an account and
// hands it a token; every later call carries "Authorization: Bearer TOKEN" and acts on
// that token's account only.
//   POST /account?name=N                 a new account: {"account":ID,"token":T}
//   POST /account/name?name=N            the display name on boards
//   POST /account/link                   a one-time code for another install: {"code":C,"seconds":S}
//   POST /account/link/redeem?code=C     this install joins C's account: {"account":ID,"token":T}
//   POST /save?count=N   (body: record)  {"in_use":B,"count":N} (the save count in use after it)
//   GET  /save                           the record in use, its count in X-Save-Count; 404 none
//   POST /leaderboard?board=B&score=S    {"best":N}
//   GET  /leaderboard?board=B[&top=N]    {"top":[{"name":..,"score":..}..]} and, when the
//                                        account has a score there, its "rank" and "score"
//   POST /achievement?id=A&steps=N       {"steps":N} (steps never fall)
//   GET  /achievements                   {"ID":steps,...}
// 401 for a missing or unknown token, 429 with Retry-After past a rate limit. Tokens and
// link codes never reach the log.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "services/HttpMessage.h"
#include "services/NetworkList.h"
#include "services/OnlineStore.h"
#include "services/RateLimiter.h"

namespace dm::services {

constexpr size_t kMaxSaveRecordBytes = 64 * 1024;

struct OnlineLimits {
  double perAccountPerSecond = 5;  // 0: no limit
  double perAccountBurst = 30;
  double perAddressPerSecond = 20;
  double perAddressBurst = 100;
  // Accounts made and link codes tried, per address: guessing a code takes millions of tries.
  double joinsPerAddressPerSecond = 0.2;
  double joinsPerAddressBurst = 10;
};

class OnlineService {
 public:
  OnlineService(OnlineStore& store, OnlineLimits limits, NetworkList trustedProxies);

  // The answer when the request is one of the routes above; nullopt otherwise.
  std::optional<HttpResponse> Handle(const HttpRequest& request);

  static bool IsToken(const std::string& text);
  static bool IsDisplayName(const std::string& text);
  static bool IsBoardOrAchievement(const std::string& text);
  static bool IsLinkCode(const std::string& text);

 private:
  std::optional<HttpResponse> Route(const HttpRequest& request, const std::string& address);
  HttpResponse CreateAccount(const HttpRequest& request);
  HttpResponse RedeemLink(const HttpRequest& request);
  HttpResponse UploadSave(const HttpRequest& request, const std::string& account);
  HttpResponse ReadBoard(const HttpRequest& request, const std::string& account);
  std::optional<std::string> AccountOf(const HttpRequest& request);

  OnlineStore& store_;
  NetworkList trustedProxies_;
  RateLimiter perAccount_;
  RateLimiter perAddress_;
  RateLimiter joins_;
};

}  // namespace dm::services
