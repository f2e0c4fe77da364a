#pragma once
// The player's account on the services server and the progress record kept there, so
// progress follows the player to another install. Only with a "servicesServer" set; without
// one nothing here sends anything and the local record is all there is.
//
// The first call makes the install an account: the server's token is kept in the
// preferences (the data folder) and goes with every call. After each save the record is
// uploaded with its save count, at most once per kDebounceSeconds and one upload at a
// time, in the background; the server keeps the highest count. On start-up, and when this
// install joins an account by a link code, the account's record comes back through the
// bridge's saved-game load, which keeps whichever of local and cloud has the higher count.
//
// The account follows the play-services sign-in: once the player signs out, nothing is
// sent (saves and reports stay in the data folder and the local store as always, across
// restarts too); the next sign-in fetches the account's record, uploads the current one and
// lets the reports go out again. A player who never signed in (a silent sign-in that
// failed) keeps the account made on first contact.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MonoSingleton.h"

namespace dm::game {

class CloudSave : public MonoSingleton<CloudSave> {
 public:
  static constexpr float kDebounceSeconds = 2.0f;
  static constexpr float kTimeoutSeconds = 5.0f;
  static constexpr const char* kTokenKey = "onlineToken";

  static bool Configured();
  bool HasAccount() const;
  static constexpr const char* kSignedOutKey = "onlineSignedOut";
  // The player signed out of play services, or signed in (again).
  void PlayerSignedOut();
  void PlayerSignedIn();
  bool signedOut() const;
  // Configured and not signed out: the account's calls may go out.
  static bool Online();

  // A save happened: upload the current record soon.
  void SaveWritten();
  // Asks for the account's record; it reaches the bridge as SAVEDGAME_LOAD.
  void Fetch();
  // A one-time code for another install; nullopt when none could be had.
  using CodeReply = std::function<void(const std::optional<std::string>& code)>;
  void RequestLinkCode(CodeReply reply);
  // This install joins the account of `code`; then the account's record is fetched.
  using DoneReply = std::function<void(bool ok)>;
  void RedeemLinkCode(const std::string& code, DoneReply reply);

  // Runs `then` once the install has an account, making one on first contact (several
  // callers at once share the one request); `then(false)` when the server cannot be reached.
  void EnsureAccount(std::function<void(bool ok)> then);

  bool uploading() const { return uploading_; }
  // Something is on its way (a save waiting while signed out is not).
  bool busy() const {
    return uploading_ || (pending_ && !signedOut()) || joining_ || fetching_ || askingCode_ || !waiters_.empty();
  }
  int uploadsSent() const { return uploadsSent_; }

  void Update() override;

 private:
  void Upload();
  std::string Header() const;

  bool pending_ = false;
  float quietFor_ = 0.0f;
  bool uploading_ = false;
  bool joining_ = false;
  bool fetching_ = false;
  bool askingCode_ = false;
  int uploadsSent_ = 0;
  std::vector<std::function<void(bool ok)>> waiters_;  // for the account being made
};

}  // namespace dm::game
