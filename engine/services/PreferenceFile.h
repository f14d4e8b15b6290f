#pragma once
// One SQLite file of integer preferences: opening with the durable journal settings, single reads and
// batched writes. Knows nothing of fallbacks; PreferenceStore decides what a failure means.
#include <map>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceFile {
public:
    // Busy: another connection holds the lock. Corrupt: the file is not a usable preference database.
    enum class Status { Ok, Busy, Corrupt, Failed };
    // Pending changes by key; an empty value deletes the key.
    using Changes = std::map<std::string, std::optional<int>>;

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
    // Applies every change in one transaction; on failure none of them is applied.
    Status Write(const Changes& changes);

    // SQLite's message for the last failure.
    const std::string& LastError() const { return lastError_; }

    // Reads every value without writing anything (for files in places we may not write to).
    static bool ReadAllReadOnly(const std::string& path, std::map<std::string, int>& values);

private:
    Status Fail(int resultCode);
    Status Exec(const char* sql);
    Status Prepare(const char* sql, sqlite3_stmt*& statement);
    Status CheckIntegrity();
    void FinalizeStatements();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::string lastError_;
};

} // namespace engine
