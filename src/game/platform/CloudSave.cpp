/*
 * Keeps the progress record on the services server in step with the local one. SaveWritten only
 * marks a save as pending; Update waits for a quiet spell and starts Upload, which gets a token
 * through EnsureAccount and then posts the file. Fetch goes the other way, handing the account's
 * record to AdaptManager and then queueing an upload. uploading_ allows one upload at a time,
 * joining_ holds new ones back, and the sign-out key in the preferences stops new requests.
 */
#include "game/platform/CloudSave.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/JsonUtility.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/BridgeTypes.h"
#include "game/platform/GameApplication.h"
#include "game/platform/OnlineReports.h"
#include "game/platform/SupportKit.h"
#include "game/progress/FileManager.h"

namespace dm::game {

namespace {

// Gives "" for bad JSON, a missing name or a value that is not a string. Parsing is told not to
// throw, so bad text yields a value that fails is_object; contains comes before [] because a const
// json object must not be indexed by a missing key.
std::string Field(const std::string& json, const char* name) {
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_object() || !parsed.contains(name) || !parsed[name].is_string()) return "";
  return parsed[name].get<std::string>();
}

// Exactly 64 lowercase hex digits: 63 digits or one uppercase letter fail. Stored and received
// tokens both pass through here, so malformed text counts as having no account.
bool IsToken(const std::string& text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

bool CloudSave::Configured() { return !SupportKit::ServicesServerBase().empty(); }

bool CloudSave::Online() { return Configured() && !Instance()->signedOut(); }

bool CloudSave::signedOut() const { return Preferences::GetInt(kSignedOutKey, 0) != 0; }

void CloudSave::PlayerSignedOut() {
  if (signedOut()) return;
  Preferences::SetInt(kSignedOutKey, 1);
  Preferences::Save();
  if (Configured()) Log::Info("CloudSave: signed out; nothing goes to the services server until the next sign-in");
}

void CloudSave::PlayerSignedIn() {
  if (!signedOut()) return;
  // Deleted before Fetch, which does nothing while the key is set. An install without an account
  // skips the fetch too, and the save queued after it makes the account through Upload.
  Preferences::DeleteKey(kSignedOutKey);
  Preferences::Save();
  if (!Configured()) return;
  Log::Info("CloudSave: signed in again; the account's record is fetched and this one sent");
  Fetch();
  SaveWritten();
  OnlineReports::Instance()->SendWaiting();
}

bool CloudSave::HasAccount() const { return IsToken(Preferences::GetString(kTokenKey)); }

std::string CloudSave::Header() const { return "Bearer " + Preferences::GetString(kTokenKey); }

// A sign-out or a stored token answers at once, inside the call; otherwise `then` waits for the
// reply. A configured server is not checked here, so the callers in this class check it
// beforehand.
void CloudSave::EnsureAccount(std::function<void(bool ok)> then) {
  if (signedOut()) {
    then(false);
    return;
  }
  if (HasAccount()) {
    then(true);
    return;
  }
  waiters_.push_back(std::move(then));
  if (waiters_.size() > 1) return;  // the account is on its way
  const std::string url = SupportKit::ServicesServerBase() + "/account?name=" +
                          SupportKit::UrlEncode(GameApplication::DefaultPlayerName());
  Http::PostAsync(url, "", "text/plain", kTimeoutSeconds, [this](const HttpResponse& response) {
    const std::string token = response.ok ? Field(response.body, "token") : "";
    const bool ok = IsToken(token);
    if (!ok) {
      Log::Warning("CloudSave: no account on the services server yet: " +
                   (response.ok ? std::string("the answer has no token") : response.error));
    } else {
      Preferences::SetString(kTokenKey, token);
      Preferences::Save();
      Log::Info("CloudSave: this install has an account on the services server");
    }
    std::vector<std::function<void(bool ok)>> waiting;
    // Swapped out first, so a callback that calls EnsureAccount again adds to an empty list and
    // starts a new request instead of changing the vector being walked.
    waiting.swap(waiters_);
    for (auto& w : waiting) w(ok);
  });
}

void CloudSave::SaveWritten() {
  if (!Configured()) return;
  pending_ = true;
  // Each save restarts the wait: saves at 0 s and 1.5 s give one upload at about 3.5 s.
  quietFor_ = 0.0f;
}

void CloudSave::Update() {
  // Signed out, a save stays pending: it goes up after the next sign-in.
  if (!pending_ || uploading_ || joining_ || signedOut()) return;
  quietFor_ += Time::unscaledDeltaTime();
  if (quietFor_ >= kDebounceSeconds) Upload();
}

void CloudSave::Upload() {
  // Cleared before the request, so a save made while it runs sets it again and gets its own
  // upload.
  pending_ = false;
  uploading_ = true;
  EnsureAccount([this](bool ok) {
    if (!ok) {
      uploading_ = false;
      pending_ = true;  // try again after the next quiet spell
      // Counting from -30 up to 2 makes the retry wait about 32 s; a new save sets it to 0 and
      // shortens that to 2 s.
      quietFor_ = -30.0f;
      return;
    }
    // The file as it is now: later saves since the request was queued go with it.
    bool isFirst = false;
    const UserInfo info = FileManager::Instance()->ReadUserInfo(isFirst);
    const std::string url =
        SupportKit::ServicesServerBase() + "/save?count=" + std::to_string(info.saveCount);
    ++uploadsSent_;
    Http::PostAsync(
        url, JsonUtility::ToJson(info), "application/json", kTimeoutSeconds,
        [this](const HttpResponse& response) {
          uploading_ = false;
          if (!response.ok) {
            Log::Warning("CloudSave: upload failed (" + response.error + "); sent again later");
            pending_ = true;
            quietFor_ = -30.0f;
          }
        },
        {{"Authorization", Header()}});
  });
}

void CloudSave::Fetch() {
  if (!Online() || !HasAccount() || fetching_) return;
  fetching_ = true;
  Http::GetAsync(
      SupportKit::ServicesServerBase() + "/save", kTimeoutSeconds,
      [this](const HttpResponse& response) {
        fetching_ = false;
        if (response.status == 404) return;  // nothing saved on this account yet
        if (!response.ok) {
          Log::Warning("CloudSave: the account's record could not be read: " + response.error);
          return;
        }
        // The bridge checks the record and keeps whichever count is higher.
        AdaptManager::Instance()->ReceiveString(static_cast<int>(RECVTYPE::SAVEDGAME_LOAD), {response.body});
        // A newer local record goes up in turn.
        SaveWritten();
      },
      {{"Authorization", Header()}});
}

void CloudSave::RequestLinkCode(CodeReply reply) {
  if (!Online()) {
    reply(std::nullopt);
    return;
  }
  // Set before EnsureAccount so that busy() covers both requests; each path below clears it before
  // replying.
  askingCode_ = true;
  EnsureAccount([this, reply = std::move(reply)](bool ok) {
    if (!ok) {
      askingCode_ = false;
      reply(std::nullopt);
      return;
    }
    Http::PostAsync(
        SupportKit::ServicesServerBase() + "/account/link", "", "text/plain", kTimeoutSeconds,
        [this, reply](const HttpResponse& response) {
          askingCode_ = false;
          const std::string code = response.ok ? Field(response.body, "code") : "";
          if (code.empty()) Log::Warning("CloudSave: no link code: " + response.error);
          reply(code.empty() ? std::nullopt : std::optional<std::string>(code));
        },
        {{"Authorization", Header()}});
  });
}

void CloudSave::RedeemLinkCode(const std::string& code, DoneReply reply) {
  if (!Online() || joining_) {
    reply(false);
    return;
  }
  // While this is set Update starts no upload, so a save made during the join waits and goes out
  // with the token stored by then.
  joining_ = true;
  Http::PostAsync(SupportKit::ServicesServerBase() + "/account/link/redeem?code=" + SupportKit::UrlEncode(code), "",
                  "text/plain", kTimeoutSeconds, [this, reply = std::move(reply)](const HttpResponse& response) {
                    joining_ = false;
                    const std::string token = response.ok ? Field(response.body, "token") : "";
                    if (!IsToken(token)) {
                      Log::Warning("CloudSave: the link code was not taken (" +
                                   (response.ok ? std::string("no token") : response.error) + ")");
                      reply(false);
                      return;
                    }
                    Preferences::SetString(kTokenKey, token);
                    Preferences::Save();
                    Log::Info("CloudSave: this install joined an account by a link code");
                    // The new token has to be stored first, as Fetch sends it through Header.
                    Fetch();
                    reply(true);
                  });
}

}  // namespace dm::game
