#pragma once
// One SQLite file of integer preferences: opening with the durable journal settings, single reads and
// batched writes. Knows nothing of fallbacks; PreferenceStore decides what a failure means.
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceFile {
public:
    // Busy: another connection holds the lock. Corrupt: the file is not a usable preference database.
    enum class Status { Ok, Busy, Corrupt, Failed };
    // One change to a key, waiting to be written.
    struct Change {
        enum class Kind { Set, Delete, Add };
        Kind kind = Kind::Set;
        int value = 0;       // Set: the new value; Add: the amount added
        int floor = INT_MIN; // Add: a stored value below it counts as it
        // A Set or Delete held through an outage is written only while the file still holds this
        // (none: absent): a file changed since by another game keeps its value. Empty: always written.
        std::optional<std::optional<int>> unlessChangedFrom;
    };
    using Changes = std::map<std::string, Change>;
    // What an Add gave, or what a held change left in the file when the file had changed under it.
    struct Outcome {
        std::string key;
        std::optional<int> value;
        bool kept = false; // the file's own value stayed
    };
    // The stored value before an Add (none: absent) and the value after it.
    struct Sum {
        std::optional<int> stored;
        int value = 0;
        bool saturated = false; // the sum passed the int range and stopped at its end
    };

    PreferenceFile() = default;
    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    // Opens or creates the file, sets WAL + full sync, creates the table and checks the file's integrity.
    Status Open(const std::string& path, int busyTimeoutMs);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    void SetBusyTimeout(int milliseconds);

    // The value under key, or none; a stored value that is not an int reads as none.
    Status Read(const std::string& key, std::optional<int>& value);
    Status ReadAll(std::map<std::string, int>& values);
    // Applies every change in one transaction; on failure none of them is applied. Adds and held
    // changes that met a changed file are listed in outcomes.
    Status Write(const Changes& changes, std::vector<Outcome>& outcomes);
    // Stores value under key (none: removes the key) in a transaction of its own.
    Status Put(const std::string& key, std::optional<int> value);
    // Adds amount to the stored value (absent: 0; below floor: floor), saturating at the int range's
    // ends, reading and writing in one transaction so that games sharing the file lose no addition.
    Status Add(const std::string& key, int amount, int floor, Sum& sum);
    // The sum an Add stores.
    static Sum AddTo(std::optional<int> stored, int amount, int floor);

    // SQLite's message for the last failure.
    const std::string& LastError() const { return lastError_; }

    // Reads every value without writing anything (for files in places we may not write to).
    static bool ReadAllReadOnly(const std::string& path, std::map<std::string, int>& values);

private:
    Status Fail(int resultCode);
    Status Exec(const char* sql);
    Status Prepare(const char* sql, sqlite3_stmt*& statement);
    // Steps a statement that returns no rows, then resets it.
    Status Run(sqlite3_stmt* statement);
    Status CheckIntegrity();
    void FinalizeStatements();
    // Runs body between BEGIN IMMEDIATE and COMMIT, rolling back when either fails.
    template <class Body> Status InWriteTransaction(Body body);
    Status Store(const std::string& key, std::optional<int> value);
    // An int column, a stored number beyond the int range held at its end with one warning per key.
    std::optional<int> IntValue(sqlite3_stmt* statement, int column, const char* key);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::string lastError_;
    std::string path_;
    std::set<std::string> warnedOutOfRange_;
};

} // namespace engine
