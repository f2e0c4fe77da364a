#include "services/ServicesDb.h"

#include <algorithm>
#include <ctime>

#include "services/Migrations.h"
#include "services/Secrets.h"

namespace dm::services {

namespace {

// Rows one INSERT carries when events or copied records go in.
constexpr size_t kRowsPerInsert = 100;

SqlValue TextOrNull(const SqlResult& r, size_t row, size_t column) {
  if (r.IsNull(row, column)) return SqlNull{};
  return r.Text(row, column);
}

SqlValue IntOrNull(const SqlResult& r, size_t row, size_t column) {
  if (r.IsNull(row, column)) return SqlNull{};
  return r.Int(row, column);
}

// "INSERT INTO table (columns) VALUES (?, ?), (?, ?)..." for `rows` rows of `width` values.
std::string MultiRowInsert(const std::string& head, size_t width, size_t rows, const std::string& tail = "") {
  std::string one = "(";
  for (size_t c = 0; c < width; ++c) one += c == 0 ? "?" : ", ?";
  one += ")";
  std::string sql = head + " VALUES ";
  for (size_t r = 0; r < rows; ++r) sql += (r == 0 ? "" : ", ") + one;
  return sql + tail;
}

// Sums the first column of every row (the gold or bytes a RETURNING clause gave back).
std::int64_t SumColumn(const SqlResult& r) {
  std::int64_t sum = 0;
  for (size_t i = 0; i < r.rows.size(); ++i) sum += r.Int(i, 0);
  return sum;
}

int ClampGold(std::int64_t gold) { return static_cast<int>(std::clamp<std::int64_t>(gold, 0, 2'000'000'000)); }

}  // namespace

std::unique_ptr<ServicesDb> ServicesDb::Open(const std::string& location, std::string& error) {
  std::shared_ptr<SqlDatabase> db = SqlDatabase::Open(location, error);
  if (!db) return nullptr;
  return Open(std::move(db), error);
}

std::unique_ptr<ServicesDb> ServicesDb::Open(std::shared_ptr<SqlDatabase> db, std::string& error) {
  if (!db) {
    error = "no database";
    return nullptr;
  }
  if (!ApplyMigrations(*db, error)) return nullptr;
  return std::unique_ptr<ServicesDb>(new ServicesDb(std::move(db)));
}

std::int64_t ServicesDb::Now() const { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string ServicesDb::LineBytes() const {
  return db_->dialect() == SqlDatabase::Dialect::Postgres ? "octet_length(line)" : "length(CAST(line AS BLOB))";
}

bool ServicesDb::AddRewardCode(const std::string& code, int gold, int uses, const std::string& catalog,
                               std::string& error) {
  const SqlResult r = db_->Run(
      "INSERT INTO reward_codes (code, gold, uses_left, catalog) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (code) DO UPDATE SET gold = excluded.gold, uses_left = excluded.uses_left, catalog = excluded.catalog",
      {code, static_cast<std::int64_t>(gold), static_cast<std::int64_t>(uses), catalog});
  if (!r.ok) error = r.error;
  return r.ok;
}

int ServicesDb::Redeem(const std::string& code, const std::string& catalog, const std::string& uuid,
                       const std::string& requestId) {
  const std::int64_t now = Now();
  std::int64_t paid = 0;
  std::int64_t repeated = 0;
  const bool committed = db_->Transaction([&](SqlSession& s) {
    paid = repeated = 0;  // a transaction run again after a lost connection starts afresh
    // The install's claim first: a second request of the same install (on this server or
    // another) waits on this row and then finds it taken.
    const SqlResult claim =
        requestId.empty()
            ? s.Run("INSERT INTO redemptions (code, uuid, redeemed_at, gold, confirmed_at) VALUES (?, ?, ?, 0, ?) "
                    "ON CONFLICT (code, uuid) DO NOTHING",
                    {code, uuid, now, now})
            : s.Run("INSERT INTO redemptions (code, uuid, redeemed_at, gold, request_id) VALUES (?, ?, ?, 0, ?) "
                    "ON CONFLICT (code, uuid) DO NOTHING",
                    {code, uuid, now, requestId});
    if (!claim.ok) return false;
    if (claim.changed == 0) {
      // Redeemed before. The same request asking again (its answer was lost) gets the
      // same gold until the game confirms it has credited it.
      const SqlResult before =
          s.Run("SELECT gold, request_id, confirmed_at FROM redemptions WHERE code = ? AND uuid = ?", {code, uuid});
      if (!requestId.empty() && before.HasRow() && before.Text(0, 1) == requestId && before.IsNull(0, 2)) {
        repeated = before.Int(0, 0);
      }
      return false;
    }
    // One use, only while any are left: the row's lock makes servers sharing the database
    // take their turns, and each sees the count the last one left.
    const SqlResult use = s.Run(
        "UPDATE reward_codes SET uses_left = uses_left - 1 "
        "WHERE code = ? AND uses_left > 0 AND (catalog = '' OR catalog = ?) RETURNING gold",
        {code, catalog});
    if (!use.HasRow()) return false;  // unknown, another game's or used up: the claim goes too
    const std::int64_t gold = use.Int(0, 0);
    if (!s.Run("UPDATE redemptions SET gold = ? WHERE code = ? AND uuid = ?", {gold, code, uuid}).ok) return false;
    paid = gold;
    return true;
  });
  return ClampGold(committed ? paid : repeated);
}

bool ServicesDb::AddGrant(const std::string& uuid, int gold, const std::string& catalog, std::string& error) {
  const SqlResult r = db_->Run("INSERT INTO grants (uuid, gold, catalog) VALUES (?, ?, ?)",
                               {uuid, static_cast<std::int64_t>(gold), catalog});
  if (!r.ok) error = r.error;
  return r.ok;
}

int ServicesDb::ClaimGrants(const std::string& uuid, const std::string& catalog) {
  // One statement marks and returns the grants, so two servers answering at once cannot
  // both pay one. Grants held for an acknowledged payment are not this request's to take.
  const SqlResult r = db_->Run(
      "UPDATE grants SET claimed_at = ? WHERE uuid = ? AND claimed_at IS NULL AND request_id IS NULL "
      "AND (catalog = '' OR catalog = ?) RETURNING gold",
      {Now(), uuid, catalog});
  return r.ok ? ClampGold(SumColumn(r)) : 0;
}

int ServicesDb::PayGrants(const std::string& uuid, const std::string& catalog, const std::string& requestId) {
  // Every grant not yet final goes with this request, also one an earlier request of the
  // install held: the game sends a new request only after confirming its last one, so a
  // held grant is one whose answer never arrived.
  const SqlResult r = db_->Run(
      "UPDATE grants SET request_id = ? WHERE uuid = ? AND claimed_at IS NULL AND (catalog = '' OR catalog = ?) "
      "RETURNING gold",
      {requestId, uuid, catalog});
  return r.ok ? ClampGold(SumColumn(r)) : 0;
}

bool ServicesDb::ConfirmPayment(const std::string& uuid, const std::string& requestId) {
  const std::int64_t now = Now();
  return db_->Transaction([&](SqlSession& s) {
    return s.Run("UPDATE grants SET claimed_at = ? WHERE uuid = ? AND request_id = ? AND claimed_at IS NULL",
                 {now, uuid, requestId})
               .ok &&
           s.Run("UPDATE redemptions SET confirmed_at = ? WHERE uuid = ? AND request_id = ? AND confirmed_at IS NULL",
                 {now, uuid, requestId})
               .ok;
  });
}

bool ServicesDb::AddEuNetwork(const std::string& cidr, std::string& error) {
  if (!ParseNetwork(cidr)) {
    error = "\"" + cidr + "\" is not an address block";
    return false;
  }
  const SqlResult r = db_->Run("INSERT INTO eu_networks (cidr) VALUES (?) ON CONFLICT (cidr) DO NOTHING", {cidr});
  if (!r.ok) error = r.error;
  return r.ok;
}

NetworkList ServicesDb::EuNetworks() {
  NetworkList list;
  const SqlResult r = db_->Run("SELECT cidr FROM eu_networks");
  for (size_t i = 0; i < r.rows.size(); ++i) {
    if (auto n = ParseNetwork(r.Text(i, 0))) list.Add(*n);
  }
  return list;
}

void ServicesDb::SetRetention(std::int64_t maxBytes, std::int64_t maxAgeSeconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  maxEventBytes_ = maxBytes;
  maxEventAgeSeconds_ = maxAgeSeconds;
  lastAgePrune_ = 0;
}

bool ServicesDb::AddEvents(const std::string& uuid, const std::vector<std::string>& lines) {
  const std::int64_t now = Now();
  std::int64_t stored = 0;
  const bool ok = db_->Transaction([&](SqlSession& s) {
    std::int64_t bytes = 0;
    for (size_t first = 0; first < lines.size(); first += kRowsPerInsert) {
      const size_t count = std::min(kRowsPerInsert, lines.size() - first);
      std::vector<SqlValue> values;
      values.reserve(count * 3);
      for (size_t i = first; i < first + count; ++i) {
        values.insert(values.end(), {uuid, now, lines[i]});
        bytes += static_cast<std::int64_t>(lines[i].size());
      }
      if (!s.Run(MultiRowInsert("INSERT INTO events (uuid, received_at, line)", 3, count), values).ok) return false;
    }
    // Last, so the row every server updates is held only for the end of the transaction.
    const SqlResult total = s.Run("UPDATE event_usage SET bytes = bytes + ? WHERE id = 1 RETURNING bytes", {bytes});
    stored = total.Int(0, 0);
    return total.HasRow();
  });
  if (ok) PruneEvents(stored, now);
  return ok;
}

void ServicesDb::PruneEvents(std::int64_t storedBytes, std::int64_t now) {
  std::int64_t maxBytes = 0;
  std::int64_t maxAge = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    maxBytes = maxEventBytes_;
    if (maxEventAgeSeconds_ > 0 && now - lastAgePrune_ >= 3600) {
      lastAgePrune_ = now;
      maxAge = maxEventAgeSeconds_;
    }
  }
  const std::string length = LineBytes();
  // Deletes one chunk and takes what it freed off the total, in one transaction; what a
  // DELETE gives back is exactly what it removed, so two servers pruning at once never
  // count a row twice. The total afterwards, or -1 on failure.
  auto dropChunk = [&](const std::string& sql, const std::vector<SqlValue>& values, std::int64_t& rows) {
    std::int64_t total = -1;
    const bool ok = db_->Transaction([&](SqlSession& s) {
      const SqlResult dropped = s.Run(sql, values);
      if (!dropped.ok) return false;
      rows = static_cast<std::int64_t>(dropped.rows.size());
      const SqlResult left =
          s.Run("UPDATE event_usage SET bytes = bytes - ? WHERE id = 1 RETURNING bytes", {SumColumn(dropped)});
      total = left.Int(0, 0);
      return left.HasRow();
    });
    return ok ? total : -1;
  };
  if (maxAge > 0) {
    for (int round = 0; round < 1000; ++round) {
      std::int64_t rows = 0;
      const std::int64_t total = dropChunk(
          "DELETE FROM events WHERE id IN (SELECT id FROM events WHERE received_at < ? ORDER BY id LIMIT 1000) "
          "RETURNING " + length,
          {now - maxAge}, rows);
      if (total < 0 || rows < 1000) {
        if (total >= 0) storedBytes = total;
        break;
      }
      storedBytes = total;
    }
  }
  // Over the byte limit: the oldest rows go, a thousand at a time, down to 90 % of it so
  // the next batches do not each prune again.
  const std::int64_t target = maxBytes - maxBytes / 10;
  for (int round = 0; maxBytes > 0 && storedBytes > maxBytes && round < 1000; ++round) {
    const SqlResult oldest = db_->Run("SELECT id, " + length + " FROM events ORDER BY id LIMIT 1000");
    std::int64_t lastId = 0;
    std::int64_t freed = 0;
    for (size_t i = 0; i < oldest.rows.size() && storedBytes - freed > target; ++i) {
      lastId = oldest.Int(i, 0);
      freed += oldest.Int(i, 1);
    }
    if (lastId == 0) break;
    std::int64_t rows = 0;
    const std::int64_t total = dropChunk("DELETE FROM events WHERE id <= ? RETURNING " + length, {lastId}, rows);
    if (total < 0) break;
    storedBytes = total;
    if (storedBytes <= target) break;
    maxBytes = target;  // keep going down to the target, not just under the limit
  }
}

std::int64_t ServicesDb::StoredEventBytes() {
  return db_->Run("SELECT bytes FROM event_usage WHERE id = 1").Int(0, 0);
}

int ServicesDb::EventCount() {
  return static_cast<int>(db_->Run("SELECT COUNT(*) FROM events").Int(0, 0));
}

bool ServicesDb::ImportOnce(ServicesDb& older, std::string& error, bool* copied) {
  if (copied != nullptr) *copied = false;
  // The older store's id, made on first sight and kept in it.
  SqlResult id = older.db_->Run("SELECT id FROM store_identity");
  if (!id.HasRow()) {
    older.db_->Run("INSERT INTO store_identity (id) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM store_identity)",
                   {RandomToken().substr(0, 32)});
    id = older.db_->Run("SELECT id FROM store_identity");
  }
  if (!id.HasRow() || id.Text(0, 0).empty()) {
    error = "cannot give the older store an id: " + id.error;
    return false;
  }
  const std::string storeId = id.Text(0, 0);
  const SqlResult codes = older.db_->Run("SELECT code, gold, uses_left, catalog FROM reward_codes");
  const SqlResult redemptions =
      older.db_->Run("SELECT code, uuid, redeemed_at, request_id, gold, confirmed_at FROM redemptions");
  const SqlResult grants = older.db_->Run("SELECT uuid, gold, catalog, claimed_at, request_id FROM grants");
  const SqlResult networks = older.db_->Run("SELECT cidr FROM eu_networks");
  for (const SqlResult* r : {&codes, &redemptions, &grants, &networks}) {
    if (!r->ok) {
      error = "cannot read the older store: " + r->error;
      return false;
    }
  }
  // Copies `r` in chunks: each row's values from `row`.
  auto copy = [](SqlSession& s, const SqlResult& r, const std::string& head, size_t width, const std::string& tail,
                 const std::function<std::vector<SqlValue>(size_t)>& row) {
    for (size_t first = 0; first < r.rows.size(); first += kRowsPerInsert) {
      const size_t count = std::min(kRowsPerInsert, r.rows.size() - first);
      std::vector<SqlValue> values;
      for (size_t i = first; i < first + count; ++i) {
        auto v = row(i);
        values.insert(values.end(), v.begin(), v.end());
      }
      if (!s.Run(MultiRowInsert(head, width, count, tail), values).ok) return false;
    }
    return true;
  };
  const std::string length = older.LineBytes();
  std::string failure;
  const bool ok = db_->Transaction(
      [&](SqlSession& s) {
        const SqlResult mark = s.Run("INSERT INTO imported_stores (id, imported_at) VALUES (?, ?) ON CONFLICT (id) DO NOTHING",
                                     {storeId, Now()});
        if (!mark.ok) return false;
        if (copied != nullptr) *copied = mark.changed > 0;
        if (mark.changed == 0) return true;  // copied before (by this server or another)
        if (!copy(s, codes, "INSERT INTO reward_codes (code, gold, uses_left, catalog)", 4, " ON CONFLICT (code) DO NOTHING",
                  [&](size_t i) -> std::vector<SqlValue> {
                    return {codes.Text(i, 0), codes.Int(i, 1), codes.Int(i, 2), codes.Text(i, 3)};
                  }) ||
            !copy(s, redemptions, "INSERT INTO redemptions (code, uuid, redeemed_at, request_id, gold, confirmed_at)", 6,
                  " ON CONFLICT (code, uuid) DO NOTHING",
                  [&](size_t i) -> std::vector<SqlValue> {
                    return {redemptions.Text(i, 0), redemptions.Text(i, 1), redemptions.Int(i, 2),
                            TextOrNull(redemptions, i, 3), redemptions.Int(i, 4), IntOrNull(redemptions, i, 5)};
                  }) ||
            !copy(s, grants, "INSERT INTO grants (uuid, gold, catalog, claimed_at, request_id)", 5, "",
                  [&](size_t i) -> std::vector<SqlValue> {
                    return {grants.Text(i, 0), grants.Int(i, 1), grants.Text(i, 2), IntOrNull(grants, i, 3),
                            TextOrNull(grants, i, 4)};
                  }) ||
            !copy(s, networks, "INSERT INTO eu_networks (cidr)", 1, " ON CONFLICT (cidr) DO NOTHING",
                  [&](size_t i) -> std::vector<SqlValue> { return {networks.Text(i, 0)}; })) {
          return false;
        }
        // Events a chunk at a time, in their order.
        std::int64_t after = 0;
        std::int64_t bytes = 0;
        for (;;) {
          const SqlResult events = older.db_->Run(
              "SELECT id, uuid, received_at, line, " + length + " FROM events WHERE id > ? ORDER BY id LIMIT 1000",
              {after});
          if (!events.ok) {
            failure = events.error;
            return false;
          }
          if (events.rows.empty()) break;
          if (!copy(s, events, "INSERT INTO events (uuid, received_at, line)", 3, "",
                    [&](size_t i) -> std::vector<SqlValue> {
                      return {events.Text(i, 1), events.Int(i, 2), events.Text(i, 3)};
                    })) {
            return false;
          }
          for (size_t i = 0; i < events.rows.size(); ++i) bytes += events.Int(i, 4);
          after = events.Int(events.rows.size() - 1, 0);
        }
        return s.Run("UPDATE event_usage SET bytes = bytes + ? WHERE id = 1", {bytes}).ok;
      },
      &failure);
  if (!ok) {
    error = "cannot copy the older store: " + failure;
    if (copied != nullptr) *copied = false;
  }
  return ok;
}

}  // namespace dm::services
