/*
 * Stores named integers in one SQLite table through a connection and a set of prepared statements
 * that Open makes and Close releases. Put, Add and Write all go through InWriteTransaction, which
 * commits their work whole or rolls it back. SQLite result codes become a Status, and Fail keeps
 * the matching message in lastError_. ReadAllReadOnly stands apart: it uses short-lived
 * connections of its own and tries several ways to read a file that may not be writable.
 */
#include "engine/services/PreferenceFile.h"

#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/services/SqliteHeap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>

namespace engine {
namespace {

// SQLite does not enforce the INTEGER type on a column, which is why IntColumn checks each value.
// An existing "prefs" table of another shape is left alone here and shows up when the statements
// are prepared.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

// Extended result codes keep the primary code in their low byte. For example 517, a form of
// SQLITE_BUSY, gives 517 & 0xff = 5, which is SQLITE_BUSY itself, and so Busy.
PreferenceFile::Status StatusOf(int resultCode) {
    switch (resultCode & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return PreferenceFile::Status::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return PreferenceFile::Status::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return PreferenceFile::Status::Corrupt;
    default:
        return PreferenceFile::Status::Failed;
    }
}

// Only true integers count; anything else hand-edited into the file is ignored. An integer beyond
// the int range is held at the range's end, and `beyond` gives it.
std::optional<int> IntColumn(sqlite3_stmt* statement, int column, std::optional<sqlite3_int64>& beyond) {
    // Asked first because sqlite3_column_int64 converts: the text "12" would come back as 12.
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 value = sqlite3_column_int64(statement, column);
    // A stored 3000000000 is above 2147483647, so `beyond` gets 3000000000 and INT_MAX is
    // returned.
    if (value < INT_MIN || value > INT_MAX) {
        beyond = value;
        return value < 0 ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(value);
}

void WarnBeyondRange(const std::string& path, const char* key, sqlite3_int64 stored, int readAs) {
    engine::Log::Warning("Preferences {}: '{}' holds {}, beyond the int range; read as {}", path, key, stored,
                         readAs);
}

// The key is not copied: every statement bound here is stepped, reset and cleared while it lives.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Rows read before a failure are already in `values`, so ReadAllFromUri passes a scratch map.
bool ReadAllFrom(sqlite3* db, const std::string& path, std::map<std::string, int>& values) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, kSelectAll, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(statement, 0);
        std::optional<sqlite3_int64> beyond;
        std::optional<int> value = IntColumn(statement, 1, beyond);
        if (!key || !value) continue;
        if (beyond) WarnBeyondRange(path, reinterpret_cast<const char*>(key), *beyond, *value);
        values[reinterpret_cast<const char*>(key)] = *value;
    }
    sqlite3_finalize(statement);
    // Any code but SQLITE_DONE means the loop ended early and the map is incomplete.
    return rc == SQLITE_DONE;
}

// SQLite's integrity reports span lines; a log entry must stay one line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Percent-encodes the characters that would end the path part of a file: URI.
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        // '%' is encoded too, or a name that really contains "%41" would be decoded to "A". A '#'
        // is 0x23, so its two halves give "%23".
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            out += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

PreferenceFile::~PreferenceFile() {
    Close();
}

// sqlite3_errmsg describes the connection's latest failing call, so Fail has to run before another
// call replaces the message. Without a connection only the code's general text is available.
PreferenceFile::Status PreferenceFile::Fail(int resultCode) {
    lastError_ = OneLine(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(resultCode));
    return StatusOf(resultCode);
}

PreferenceFile::Status PreferenceFile::Exec(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
    }
    Status status = rc == SQLITE_DONE ? Status::Ok : Fail(rc);
    sqlite3_finalize(statement);
    return status;
}

// For statements that return no rows. The reset makes the statement ready to run again, after a
// failure as well.
PreferenceFile::Status PreferenceFile::Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    Status status = rc == SQLITE_DONE ? Status::Ok : Fail(rc);
    sqlite3_reset(statement);
    return status;
}

// Only a plain SQL error is turned into Corrupt; Busy and the other failures keep their own
// status.
PreferenceFile::Status PreferenceFile::Prepare(const char* sql, sqlite3_stmt*& statement) {
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) return Status::Ok;
    Status status = Fail(rc);
    // A file that opens but has a foreign "prefs" table is as unusable as a corrupt one.
    return status == Status::Failed && (rc & 0xff) == SQLITE_ERROR ? Status::Corrupt : status;
}

PreferenceFile::Status PreferenceFile::CheckIntegrity() {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    Status status = Status::Ok;
    // The check answers with a single "ok" or with a row for each problem, of which the first
    // becomes the error text. A file that is no database at all yields an error code instead of a
    // row and goes through Fail.
    if (rc == SQLITE_ROW) {
        const unsigned char* verdict = sqlite3_column_text(check, 0);
        if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok") {
            lastError_ = verdict ? OneLine(reinterpret_cast<const char*>(verdict)) : "integrity check failed";
            status = Status::Corrupt;
        }
    } else {
        status = Fail(rc);
    }
    sqlite3_finalize(check);
    return status;
}

// The key may be null when it comes from ReadAll; the value is then still converted, but no
// warning is given.
std::optional<int> PreferenceFile::IntValue(sqlite3_stmt* statement, int column, const char* key) {
    std::optional<sqlite3_int64> beyond;
    std::optional<int> value = IntColumn(statement, column, beyond);
    // Every read goes to the file, so the warning is given once per key.
    if (beyond && key && warnedOutOfRange_.insert(key).second) WarnBeyondRange(path_, key, *beyond, *value);
    return value;
}

// Either everything here succeeds or the object ends up closed, with the reason still in
// lastError_.
PreferenceFile::Status PreferenceFile::Open(const std::string& path, int busyTimeoutMs) {
    Close();
    path_ = path;
    detail::InstallSqliteHeap();
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a connection even when opening fails. It holds the message, so
    // Fail reads it before Close lets it go.
    if (rc != SQLITE_OK) {
        Status status = Fail(rc);
        Close();
        return status;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Set before the integrity check, so that even this first read waits for another process's
    // lock.
    sqlite3_busy_timeout(db_, busyTimeoutMs);

    // Checked before anything is written, so a damaged or foreign file is moved aside untouched.
    Status status = CheckIntegrity();
    // Each step runs only if all before it succeeded. The table comes first because a statement
    // that names a missing table cannot be prepared.
    if (status == Status::Ok) status = Exec(kCreateTable);
    if (status == Status::Ok) status = Prepare(kSelect, select_);
    if (status == Status::Ok) status = Prepare(kSelectAll, selectAll_);
    if (status == Status::Ok) status = Prepare(kUpsert, upsert_);
    if (status == Status::Ok) status = Prepare(kDelete, delete_);
    // The transaction's own statements too: a win's write then parses nothing (nor takes a heap block).
    if (status == Status::Ok) status = Prepare("BEGIN IMMEDIATE", begin_);
    if (status == Status::Ok) status = Prepare("COMMIT", commit_);
    if (status == Status::Ok) status = Prepare("ROLLBACK", rollback_);
    // WAL with a full sync on every commit: a write that returned survives a killed process and a
    // power cut, and a second running game can read while we write.
    if (status == Status::Ok) status = Exec("PRAGMA journal_mode=WAL");
    if (status == Status::Ok) status = Exec("PRAGMA synchronous=FULL");
    if (status != Status::Ok) Close();
    return status;
}

// Finalizing a null statement does nothing, so with the pointers cleared this can run any number
// of times, also after an Open that stopped halfway.
void PreferenceFile::FinalizeStatements() {
    for (sqlite3_stmt** statement :
         {&select_, &selectAll_, &upsert_, &delete_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

// Statements go first, since sqlite3_close_v2 keeps a connection alive until its last statement is
// finalized. The null db_ is what makes later reads and writes return Failed.
void PreferenceFile::Close() {
    FinalizeStatements();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Without a connection the request is dropped; Open sets the timeout from its own argument.
void PreferenceFile::SetBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

// A missing key and a value that is not an integer both give Ok with an empty `value`. On failure
// `value` is left as it was. Write and Add also call this inside their transactions.
PreferenceFile::Status PreferenceFile::Read(const std::string& key, std::optional<int>& value) {
    if (!db_) return Status::Failed;
    BindText(select_, 1, key);
    int rc = sqlite3_step(select_);
    Status status = Status::Ok;
    if (rc == SQLITE_ROW)
        value = IntValue(select_, 0, key.c_str());
    else if (rc == SQLITE_DONE)
        value.reset();
    else
        status = Fail(rc);
    // A statement left unreset would keep its read open, and the binding points into the caller's
    // key, which may be gone after the return.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return status;
}

// Merges into the map: entries whose keys are not in the file stay, and a failure partway leaves
// the rows read so far.
PreferenceFile::Status PreferenceFile::ReadAll(std::map<std::string, int>& values) {
    if (!db_) return Status::Failed;
    int rc;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(selectAll_, 0));
        std::optional<int> value = IntValue(selectAll_, 1, key);
        if (key && value) values[key] = *value;
    }
    Status status = rc == SQLITE_DONE ? Status::Ok : Fail(rc);
    sqlite3_reset(selectAll_);
    return status;
}

// Runs the body between BEGIN and COMMIT. The body reports failure through its Status, and
// anything but Ok undoes all it wrote.
template <class Body> PreferenceFile::Status PreferenceFile::InWriteTransaction(Body body) {
    // IMMEDIATE takes the write lock up front, so waiting for another writer happens in one place and
    // what is read inside cannot change before it is written.
    Status status = Run(begin_);
    if (status != Status::Ok) return status;
    status = body();
    if (status == Status::Ok) status = Run(commit_);
    // Autocommit is off only while a transaction is open. Some errors make SQLite roll back by
    // itself, and a ROLLBACK would then fail; a COMMIT that fails as busy leaves the transaction
    // open, so it is undone here.
    if (status != Status::Ok && !sqlite3_get_autocommit(db_)) {
        // Run overwrites lastError_ if the rollback fails too, so the first cause is put back.
        std::string error = lastError_;
        Run(rollback_);
        lastError_ = error;
    }
    return status;
}

// An empty value deletes the key, and deleting a key that is not there still counts as Ok. It
// opens no transaction itself; its callers do.
PreferenceFile::Status PreferenceFile::Store(const std::string& key, std::optional<int> value) {
    sqlite3_stmt* statement = value ? upsert_ : delete_;
    BindText(statement, 1, key);
    if (value) sqlite3_bind_int(statement, 2, *value);
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? Status::Ok : Fail(rc);
}

// The floor lifts the starting value, not the result. With floor 0, a stored -5 plus 10 gives 0 +
// 10 = 10, while a stored 3 plus -10 gives -7. A missing key starts from 0, and `stored` keeps
// what the file really held.
PreferenceFile::Sum PreferenceFile::AddTo(std::optional<int> stored, int amount, int floor) {
    Sum sum;
    sum.stored = stored;
    sum.value = SaturatingAdd(std::max(stored.value_or(0), floor), amount, sum.saturated);
    return sum;
}

// Applies the batch as a whole. Outcomes are given for additions, with the new value, and for
// changes skipped over a conflict, with the value found; other sets and removals add none.
PreferenceFile::Status PreferenceFile::Write(const Changes& changes, std::vector<Outcome>& outcomes) {
    if (!db_) return Status::Failed;
    if (changes.empty()) return Status::Ok;
    outcomes.clear();
    Status status = InWriteTransaction([&] {
        for (const auto& [key, change] : changes) {
            std::optional<int> stored;
            // A plain set or removal does not depend on the old value, so it skips the read.
            if (change.kind == Change::Kind::Add || change.unlessChangedFrom) {
                Status read = Read(key, stored);
                if (read != Status::Ok) return read;
            }
            std::optional<int> value;
            if (change.kind == Change::Kind::Add) {
                value = AddTo(stored, change.value, change.floor).value;
                outcomes.push_back({key, value, false});
            } else {
                // If the change expects 5 and the file holds 7, the outcome carries 7 marked true
                // and the key is left alone, while the rest of the batch goes on.
                if (change.unlessChangedFrom && *change.unlessChangedFrom != stored) {
                    outcomes.push_back({key, stored, true});
                    continue;
                }
                // A removal leaves `value` empty, which Store takes as a delete.
                if (change.kind == Change::Kind::Set) value = change.value;
            }
            Status wrote = Store(key, value);
            if (wrote != Status::Ok) return wrote;
        }
        return Status::Ok;
    });
    // After a failure nothing of the batch is in the file, so outcomes gathered on the way would
    // be untrue.
    if (status != Status::Ok) outcomes.clear();
    return status;
}

PreferenceFile::Status PreferenceFile::Put(const std::string& key, std::optional<int> value) {
    if (!db_) return Status::Failed;
    return InWriteTransaction([&] { return Store(key, value); });
}

// Reading and writing under one write lock keeps additions from two processes: a stored 10 with 5
// added by each ends at 20. `sum` is filled before the commit, so it counts only when the result
// is Ok.
PreferenceFile::Status PreferenceFile::Add(const std::string& key, int amount, int floor, Sum& sum) {
    if (!db_) return Status::Failed;
    return InWriteTransaction([&] {
        std::optional<int> stored;
        Status status = Read(key, stored);
        if (status != Status::Ok) return status;
        sum = AddTo(stored, amount, floor);
        return Store(key, sum.value);
    });
}

namespace {

// `path` serves only the warnings, so reading a copy still names the original file. The caller's
// map is replaced only after a complete read, which lets the next attempt start clean.
bool ReadAllFromUri(const std::string& uri, int flags, const std::string& path,
                    std::map<std::string, int>& values) {
    detail::InstallSqliteHeap();
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
    std::map<std::string, int> read;
    ok = ok && ReadAllFrom(db, path, read);
    // Closed even after a failed open, which can still hand back a connection.
    sqlite3_close_v2(db);
    if (ok) values = std::move(read);
    return ok;
}

// A journal the read-only open cannot use (its shared-memory file is missing and the directory takes
// no new file) is read through a private copy of the file and its journal.
bool ReadAllThroughACopy(const std::string& path, std::map<std::string, int>& values) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Without a journal a copy would offer nothing more than the file itself.
    if (!fs::exists(path + "-wal", ec)) return false;
    // mkdtemp fills in the X's in place, so `pattern` then holds the name of the new directory.
    std::string pattern = (fs::temp_directory_path(ec) / "trail-arena-prefs-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return false;
    const fs::path copy = fs::path(pattern) / "prefs.sqlite";
    // SQLite finds the journal by adding "-wal" to the database's name, so the two copies must
    // keep that pairing.
    bool ok = fs::copy_file(path, copy, ec) && fs::copy_file(path + "-wal", copy.string() + "-wal", ec);
    // Opened for writing because SQLite may have to create the shared-memory file beside the copy.
    ok = ok && ReadAllFromUri("file:" + UriPath(copy.string()), SQLITE_OPEN_READWRITE, path, values);
    // Runs whether or not the read worked; a failed cleanup does not change the result.
    fs::remove_all(pattern, ec);
    return ok;
}

} // namespace

bool PreferenceFile::ReadAllReadOnly(const std::string& path, std::map<std::string, int>& values) {
    // Plain read-only reads the journal too; then a copy, for a journal it cannot read in place; and
    // "immutable" last, which reads the file alone.
    if (ReadAllFromUri("file:" + UriPath(path) + "?mode=ro", SQLITE_OPEN_READONLY, path, values)) return true;
    if (ReadAllThroughACopy(path, values)) return true;
    if (!ReadAllFromUri("file:" + UriPath(path) + "?immutable=1", SQLITE_OPEN_READONLY, path, values))
        return false;
    // With no journal beside it the file is complete on its own, so the warning is given only when
    // one exists.
    std::error_code ec;
    if (std::filesystem::exists(path + "-wal", ec))
        Log::Warning("Preferences {}: its journal cannot be read here; the values read may be older", path);
    return true;
}

} // namespace engine
