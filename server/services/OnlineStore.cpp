/*
 * Keeps accounts, tokens, link codes, saves, scores and achievements in SQL tables, with the same
 * statements for both database dialects. Open must succeed first, since it creates the tables the
 * other methods use. Tokens and link codes are stored and looked up by their SHA-256 hash; both
 * creating an account and redeeming a code end in IssueToken, whose result Authenticate later maps
 * back to the account. Saves, scores and achievement steps share one pattern: an upsert that
 * writes only when the new number is higher, followed by a read of the value that now stands.
 */
#include "services/OnlineStore.h"

#include "services/Migrations.h"
#include "services/Secrets.h"

namespace dm::services {

std::unique_ptr<OnlineStore> OnlineStore::Open(std::shared_ptr<SqlDatabase> db, std::string& error) {
  if (!db) {
    error = "no database";
    return nullptr;
  }
  if (!ApplyMigrations(*db, error)) return nullptr;
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<OnlineStore>(new OnlineStore(std::move(db)));
}

// The plain token leaves through the return value only, and only once its hash is stored; a lost
// token cannot be read back from the database.
std::optional<std::string> OnlineStore::IssueToken(const std::string& accountId, std::int64_t now) {
  const std::string token = RandomToken();
  if (token.empty()) return std::nullopt;
  const SqlResult r = db_->Run("INSERT INTO tokens (token_hash, account_id, created_at) VALUES (?, ?, ?)",
                               {Sha256Hex(token), accountId, now});
  if (!r.ok) return std::nullopt;
  return token;
}

std::optional<OnlineStore::NewAccount> OnlineStore::CreateAccount(const std::string& displayName, std::int64_t now) {
  // The id is cut from a random string drawn for this purpose alone. The login token is drawn
  // separately in IssueToken, so an id in a log line or an answer reveals nothing of it.
  const std::string id = RandomToken().substr(0, 24);
  if (id.empty()) return std::nullopt;
  if (!db_->Run("INSERT INTO accounts (id, display_name, created_at) VALUES (?, ?, ?)", {id, displayName, now}).ok) {
    return std::nullopt;
  }
  auto token = IssueToken(id, now);
  if (!token) return std::nullopt;
  return NewAccount{id, *token};
}

std::optional<std::string> OnlineStore::Authenticate(const std::string& token) {
  if (token.empty()) return std::nullopt;
  const std::string hash = Sha256Hex(token);
  const SqlResult r = db_->Run("SELECT token_hash, account_id FROM tokens WHERE token_hash = ?", {hash});
  // The index finds the row by the hash; the hash itself is still compared without an
  // early exit, so timing says nothing about how close a guess came.
  if (!r.HasRow() || !ConstantTimeEquals(r.Text(0, 0), hash)) return std::nullopt;
  return r.Text(0, 1);
}

bool OnlineStore::SetDisplayName(const std::string& accountId, const std::string& displayName) {
  const SqlResult r = db_->Run("UPDATE accounts SET display_name = ? WHERE id = ?", {displayName, accountId});
  // An update that matches no account still runs without error, so the row count is what tells an
  // unknown id from a stored name.
  return r.ok && r.changed == 1;
}

std::string OnlineStore::DisplayName(const std::string& accountId) {
  return db_->Run("SELECT display_name FROM accounts WHERE id = ?", {accountId}).Text(0, 0);
}

std::optional<std::string> OnlineStore::MakeLinkCode(const std::string& accountId, std::int64_t now) {
  // Clears expired codes of all accounts. The bounds here and in RedeemLinkCode meet exactly: a
  // code made at 1000 expires at 1900, can be redeemed at 1899, and from 1900 on is refused and
  // may be deleted.
  db_->Run("DELETE FROM link_codes WHERE expires_at <= ?", {now});
  // A failed insert is tried again with a newly drawn code, four times at most.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const std::string code = RandomLinkCode(kLinkCodeLength);
    if (code.empty()) return std::nullopt;
    if (db_->Run("INSERT INTO link_codes (code_hash, account_id, expires_at) VALUES (?, ?, ?)",
                 {Sha256Hex(code), accountId, now + kLinkCodeSeconds})
            .ok) {
      return code;
    }
  }
  return std::nullopt;
}

std::optional<OnlineStore::NewAccount> OnlineStore::RedeemLinkCode(const std::string& code, std::int64_t now) {
  // One statement takes the code away, so two installs typing it at once cannot both win.
  const SqlResult r = db_->Run("DELETE FROM link_codes WHERE code_hash = ? AND expires_at > ? RETURNING account_id",
                               {Sha256Hex(code), now});
  // Unknown, spent and expired codes all come back as no row, so the caller cannot tell them
  // apart.
  if (!r.HasRow()) return std::nullopt;
  const std::string accountId = r.Text(0, 0);
  // The joining install gets a token of its own; the tokens already issued for the account keep
  // working.
  auto token = IssueToken(accountId, now);
  if (!token) return std::nullopt;
  return NewAccount{accountId, *token};
}

OnlineStore::UploadOutcome OnlineStore::UploadSave(const std::string& accountId, std::int64_t saveCount,
                                                   const std::string& record, std::int64_t now) {
  UploadOutcome out;
  // Kept first, whatever its count: a record that loses here is still on the server.
  if (!db_->Run("INSERT INTO save_versions (account_id, received_at, save_count, record) VALUES (?, ?, ?, ?)",
                {accountId, now, saveCount, record})
           .ok) {
    return out;
  }
  // Keeps this account's newest uploads by seq: after a ninth upload with seq 1 to 9, row 1 goes
  // and 2 to 9 stay. Both account filters are needed, the inner one to rank only this account's
  // rows and the outer one to spare everyone else's.
  db_->Run(
      "DELETE FROM save_versions WHERE account_id = ? AND seq NOT IN "
      "(SELECT seq FROM save_versions WHERE account_id = ? ORDER BY seq DESC LIMIT ?)",
      {accountId, accountId, static_cast<std::int64_t>(kKeptVersions)});
  // Comparison and write are one statement, so two devices uploading at once cannot put a lower
  // count over a higher one. With 12 in use, 13 replaces it, while 12 or 11 changes no row.
  const SqlResult use = db_->Run(
      "INSERT INTO saves (account_id, save_count, record, updated_at) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (account_id) DO UPDATE SET save_count = excluded.save_count, record = excluded.record, "
      "updated_at = excluded.updated_at WHERE saves.save_count < excluded.save_count",
      {accountId, saveCount, record, now});
  if (!use.ok) return out;
  out.ok = true;
  // A first upload inserts and a higher one updates, each changing one row; zero changed rows
  // means the older record stayed in use.
  out.inUse = use.changed > 0;
  // Read back instead of echoing saveCount, because after a losing upload the count in use is
  // another one.
  out.currentCount = db_->Run("SELECT save_count FROM saves WHERE account_id = ?", {accountId}).Int(0, 0);
  return out;
}

std::optional<SavedRecord> OnlineStore::LoadSave(const std::string& accountId) {
  const SqlResult r = db_->Run("SELECT save_count, record FROM saves WHERE account_id = ?", {accountId});
  if (!r.HasRow()) return std::nullopt;
  return SavedRecord{r.Int(0, 0), r.Text(0, 1)};
}

std::vector<SavedRecord> OnlineStore::SaveVersions(const std::string& accountId) {
  // Ordered by seq because received_at counts whole seconds, and two uploads can share one.
  const SqlResult r =
      db_->Run("SELECT save_count, record FROM save_versions WHERE account_id = ? ORDER BY seq DESC", {accountId});
  std::vector<SavedRecord> out;
  for (size_t i = 0; i < r.rows.size(); ++i) out.push_back({r.Int(i, 0), r.Text(i, 1)});
  return out;
}

std::int64_t OnlineStore::SubmitScore(const std::string& accountId, const std::string& board, std::int64_t score,
                                      std::int64_t now) {
  // The time moves only together with a better score. Sending the same best again therefore does
  // not cost an account its place among equals in TopScores.
  const SqlResult r = db_->Run(
      "INSERT INTO scores (board, account_id, score, updated_at) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (board, account_id) DO UPDATE SET score = excluded.score, updated_at = excluded.updated_at "
      "WHERE scores.score < excluded.score",
      {board, accountId, score, now});
  if (!r.ok) return -1;
  const SqlResult best = db_->Run("SELECT score FROM scores WHERE board = ? AND account_id = ?", {board, accountId});
  return best.HasRow() ? best.Int(0, 0) : -1;
}

std::vector<BoardEntry> OnlineStore::TopScores(const std::string& board, int limit) {
  // The name is joined in at read time, so a rename shows on old scores too. The account id as
  // last key gives a fixed order when score and second are both equal.
  const SqlResult r = db_->Run(
      "SELECT a.display_name, s.score FROM scores s JOIN accounts a ON a.id = s.account_id "
      "WHERE s.board = ? ORDER BY s.score DESC, s.updated_at ASC, s.account_id ASC LIMIT ?",
      {board, static_cast<std::int64_t>(limit)});
  std::vector<BoardEntry> out;
  for (size_t i = 0; i < r.rows.size(); ++i) out.push_back({r.Text(i, 0), r.Int(i, 1)});
  return out;
}

std::optional<std::int64_t> OnlineStore::Rank(const std::string& accountId, const std::string& board,
                                              std::int64_t* score) {
  const SqlResult own = db_->Run("SELECT score FROM scores WHERE board = ? AND account_id = ?", {board, accountId});
  if (!own.HasRow()) return std::nullopt;
  if (score != nullptr) *score = own.Int(0, 0);
  // Counts strictly higher scores, so equal ones share a rank: with 90, 80, 80 and 70 the ranks
  // are 1, 2, 2 and 4.
  const SqlResult above =
      db_->Run("SELECT COUNT(*) FROM scores WHERE board = ? AND score > ?", {board, own.Int(0, 0)});
  if (!above.HasRow()) return std::nullopt;
  return above.Int(0, 0) + 1;
}

std::int64_t OnlineStore::StepAchievement(const std::string& accountId, const std::string& achievement,
                                          std::int64_t steps, std::int64_t now) {
  // The steps are a total, not an increment: with 5 stored, a report of 3 leaves 5 and a report of
  // 7 makes it 7, not 12. A repeated report therefore does no harm.
  const SqlResult r = db_->Run(
      "INSERT INTO achievements (account_id, achievement, steps, updated_at) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (account_id, achievement) DO UPDATE SET steps = excluded.steps, updated_at = excluded.updated_at "
      "WHERE achievements.steps < excluded.steps",
      {accountId, achievement, steps, now});
  if (!r.ok) return -1;
  return db_->Run("SELECT steps FROM achievements WHERE account_id = ? AND achievement = ?", {accountId, achievement})
      .Int(0, 0);
}

std::vector<std::pair<std::string, std::int64_t>> OnlineStore::Achievements(const std::string& accountId) {
  const SqlResult r =
      db_->Run("SELECT achievement, steps FROM achievements WHERE account_id = ? ORDER BY achievement", {accountId});
  std::vector<std::pair<std::string, std::int64_t>> out;
  for (size_t i = 0; i < r.rows.size(); ++i) out.emplace_back(r.Text(i, 0), r.Int(i, 1));
  return out;
}

}  // namespace dm::services
