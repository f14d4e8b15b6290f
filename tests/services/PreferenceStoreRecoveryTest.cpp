/*
 * Puts the preference store through a killed process, damaged files, unwritable places and locks
 * held by another connection, and checks what is read, kept in memory, logged and finally stored.
 * Each test works in its own temporary directory and mostly ends by reopening the file, since only
 * a second store proves what reached the disk. Tests that depend on file modes run their body in a
 * forked child without root rights and get its failures back as text. A LogCapture counts the
 * error lines, because a lasting problem must be reported once and not on each write.
 */
#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"
#include "tests/services/TempDir.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opening with in and out together keeps the present contents, so bytes written at an offset
// replace just that part of the file. That mode fails on a missing file, and the second open,
// without in, creates it.
void WriteFile(const fs::path& path, const std::string& bytes, std::streamoff offset = 0) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(path, std::ios::binary | std::ios::out);
    out.seekp(offset);
    out << bytes;
}

// rfind with position 0 matches at the start of the name only, which makes it a prefix test;
// whatever follows the prefix is left unchecked.
std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0)
            found.push_back(entry.path());
    return found;
}

// Runs body in a forked child, without root rights when the tests run as root (root ignores file
// modes). Returns the child's failure text; empty when every check passed.
std::string RunUnprivileged(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string failures;
        // The group is changed before the user, because a process that has given up root's user id
        // may no longer change its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            failures = "cannot drop root rights\n";
        else
            failures = body();
        ssize_t written = write(fds[1], failures.data(), failures.size());
        // _exit runs no destructors, so the child's copy of the fixture does not delete the
        // directory the parent still uses, and the child does not go on to run the remaining
        // tests. A short write ends with status 1, which the parent reports.
        _exit(written == static_cast<ssize_t>(failures.size()) ? 0 : 1);
    }
    // The parent has to close its own write end, or the read loop would never see the end of the
    // pipe.
    close(fds[1]);
    std::string failures;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        failures.append(buffer, n);
    close(fds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained: a child with more text than the pipe can hold would
    // block in write and never exit.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failures += "child did not finish cleanly\n";
    return failures;
}

// Console output is off while a test runs because these tests cause errors on purpose; LogCapture
// still receives the lines.
class ServicesPreferenceRecovery : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    std::string PrefsPath() const { return dir.File("prefs.sqlite"); }

    test::TempDir dir;
};

TEST_F(ServicesPreferenceRecovery, WriteThatReturnedSurvivesTheProcessBeingKilled) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        // The store is opened after the fork, as a SQLite connection must not be carried from a
        // parent into its child.
        PreferenceStore store;
        store.Open(PrefsPath());
        store.SetInt("Level", 41);
        store.SetInt("Level", 42);
        char done = 1;
        // The byte goes out only after both SetInt calls returned, so the kill cannot fall into
        // the middle of a write. The child then pauses and never reaches the store's destructor,
        // which leaves no chance for an orderly close to save the value.
        if (write(fds[1], &done, 1) != 1) _exit(1);
        for (;;)
            pause();
    }
    close(fds[1]);
    char done = 0;
    // If the child ends early, its write end closes and read returns 0, so the test fails here
    // instead of hanging.
    ASSERT_EQ(read(fds[0], &done, 1), 1);
    close(fds[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(PrefsPath()));
    EXPECT_EQ(store.GetInt("Level"), 42);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// One way to spoil the preferences file. apply is called with a path where no file exists yet and
// must leave one there; name becomes part of the test's name, so it may hold only letters, digits
// and underscores.
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> apply;
};

// GoogleTest finds this by argument lookup and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class ServicesUnreadablePreferences : public ServicesPreferenceRecovery,
                                      public ::testing::WithParamInterface<Damage> {};

// The damaged bytes are read before Open so that they can be compared with the file moved aside.
// The default of -1 shows that the new store begins without a level, and the reopening at the end
// shows that the replacement is sound: Level reads 2, the error count stays at 1.
TEST_P(ServicesUnreadablePreferences, IsMovedAsideWithOneErrorAndAFreshStoreWorks) {
    GetParam().apply(PrefsPath());
    std::string damaged = ReadFile(PrefsPath());

    LogCapture log;
    {
        PreferenceStore store;
        EXPECT_TRUE(store.Open(PrefsPath()));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(PrefsPath()));
        EXPECT_EQ(log.Lines().back().message.find('\n'), std::string::npos);
        EXPECT_EQ(store.GetInt("Level", -1), -1);
        store.SetInt("Level", 2);
    }
    std::vector<fs::path> moved = MovedAside(dir.Path());
    ASSERT_EQ(moved.size(), 1u);
    // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing kilobytes of binary
    // data.
    EXPECT_TRUE(ReadFile(moved[0]) == damaged) << "the moved file is not the damaged one, untouched";

    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(PrefsPath()));
    EXPECT_EQ(reopened.GetInt("Level"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, ServicesUnreadablePreferences,
    ::testing::Values(Damage{"GarbageBytes",
                             [](const std::string& path) {
                                 // These 3014 bytes do not begin with the SQLite header, so the
                                 // file is not recognised as a database at all.
                                 WriteFile(path, std::string(3000, '\x5a') + "not a database");
                             }},
                      Damage{"OverwrittenTablePage",
                             [](const std::string& path) {
                                 {
                                     // The inner scope closes the store before the overwrite, so
                                     // the bytes replace a finished page. With pages of 4096
                                     // bytes, offset 4096 is the start of page 2 and the write
                                     // ends at byte 8191.
                                     PreferenceStore store;
                                     store.Open(path);
                                     for (int i = 0; i < 200; ++i)
                                         store.SetInt("Key" + std::to_string(i), i);
                                 }
                                 // Page 2 holds the table; page 1 with the header stays intact.
                                 WriteFile(path, std::string(4096, '\xab'), 4096);
                             }},
                      Damage{"ForeignPrefsTable",
                             [](const std::string& path) {
                                 // This file is a valid database, but its prefs table has the
                                 // columns name and data in place of key and value, so damage has
                                 // to be noticed from the table's shape and not from the file
                                 // format.
                                 sqlite3* db = nullptr;
                                 sqlite3_open(path.c_str(), &db);
                                 sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr,
                                              nullptr, nullptr);
                                 sqlite3_close(db);
                             }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(ServicesPreferenceRecovery, ReadOnlyDirectoryKeepsValuesInMemoryAndSavesThemOnceWritable) {
    // The child may run as another user than the one that made the directory, so everyone gets the
    // right to create entries. The child then creates data itself, owns it and can change its
    // mode.
    fs::permissions(dir.Path(), fs::perms::all);
    fs::path data = dir.Path() / "data";
    std::string path = (data / "prefs.sqlite").string();
    std::string failures = RunUnprivileged([&] {
        std::string failures;
        // Failures are gathered as text because a GoogleTest expectation failing in the forked
        // child would not be counted in the parent.
        auto check = [&](bool ok, const char* what) {
            if (!ok) failures += std::string(what) + "\n";
        };
        {
            PreferenceStore store;
            check(store.Open(path), "first open");
            store.SetInt("Level", 3);
        }
        // Without write permission on the directory SQLite cannot create its side files there,
        // although the database file keeps its own mode.
        chmod(data.c_str(), 0555);
        LogCapture log;
        {
            PreferenceStore store;
            // A false result from Open means that writes cannot be stored; the values already in
            // the file are still readable, as Level 3 shows.
            check(!store.Open(path), "open reports the unwritable directory");
            check(log.Count(LogLevel::Error) == 1 && log.Contains(path), "one error line naming the file");
            check(store.GetInt("Level") == 3, "value stored before is read");
            store.SetInt("Level", 4);
            store.SetInt("Coins", 9);
            check(store.GetInt("Level") == 4 && store.GetInt("Coins") == 9, "writes are kept in memory");
            check(log.Count(LogLevel::Error) == 1, "no further error line per write");

            chmod(data.c_str(), 0755);
            check(store.Flush(), "flush once writable");
            check(store.IsPersistent(), "persistent after flush");
        }
        PreferenceStore reopened;
        check(reopened.Open(path), "reopen");
        check(reopened.GetInt("Level") == 4 && reopened.GetInt("Coins") == 9, "held writes reached the file");
        check(log.Count(LogLevel::Error) == 1, "no error after recovery");
        return failures;
    });
    EXPECT_EQ(failures, "");
}

// Open fails and two writes follow, yet a single error line is expected for all three, and the
// newest value is served from memory.
TEST_F(ServicesPreferenceRecovery, UnwritableLocationGivesOneErrorAndWorksFromMemory) {
    // A regular file where the directory should be: unwritable for root as well.
    WriteFile(dir.Path() / "blocked", "x");
    std::string path = (dir.Path() / "blocked" / "prefs.sqlite").string();
    LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Open(path));
    store.SetInt("Level", 1);
    store.SetInt("Level", 2);
    EXPECT_EQ(store.GetInt("Level"), 2);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(path));
}

TEST_F(ServicesPreferenceRecovery, FileLockedByAnotherGameHoldsWritesUntilTheLockGoes) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(PrefsPath()));
    // A short timeout makes each write that meets the lock give up soon instead of stalling the
    // test.
    store.SetBusyTimeout(20);
    store.SetInt("Level", 1);

    // The other game takes the write lock and keeps it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(PrefsPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    // A game started while the lock is held still opens and reads.
    PreferenceStore late;
    late.SetBusyTimeout(20);
    EXPECT_TRUE(late.Open(PrefsPath()));
    EXPECT_EQ(late.GetInt("Level"), 1);
    late.Close();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // The first refused write logs the error and moves the store to memory; the second adds no
    // line.
    store.SetInt("Level", 2);
    store.SetInt("Coins", 5);
    EXPECT_EQ(store.GetInt("Level"), 2);
    EXPECT_EQ(store.GetInt("Coins"), 5);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(PrefsPath()));

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Writing a third key after the lock is gone also carries the held Level and Coins into the
    // file, without a call to Flush. The reopened store below finds all three.
    store.SetInt("Settings/Sound", 1);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(log.Contains("writable again", LogLevel::Info));
    store.Close();

    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(PrefsPath()));
    EXPECT_EQ(reopened.GetInt("Level"), 2);
    EXPECT_EQ(reopened.GetInt("Coins"), 5);
    EXPECT_EQ(reopened.GetInt("Settings/Sound"), 1);
}

// Additions held in memory must be kept as amounts, not as results, so that they can be applied to
// whatever the file holds later.
TEST_F(ServicesPreferenceRecovery, AdditionsHeldUnderAnotherGamesLockAddToWhatItStoredMeanwhile) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(PrefsPath()));
    store.SetBusyTimeout(20);
    EXPECT_EQ(store.AddInt("Level", 1, 0).value, 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(PrefsPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    EXPECT_EQ(store.AddInt("Level", 1, 0).value, 2); // held in memory
    EXPECT_EQ(store.AddInt("Level", 1, 0).value, 3);
    EXPECT_FALSE(store.IsPersistent());
    // The other game wins twice meanwhile.
    ASSERT_EQ(sqlite3_exec(other, "UPDATE prefs SET value = value + 2 WHERE key = 'Level'; COMMIT", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    // The file held 1, the two held additions showed 3, and the other connection raised the stored
    // value to 3. Flush adds the held 2 to that and gives 5; storing the held result 3 would have
    // lost the other game's wins.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("Level"), 5);
    EXPECT_EQ(store.AddInt("Level", 1, 0).value, 6);
    store.Close();
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(PrefsPath()));
    EXPECT_EQ(reopened.GetInt("Level"), 6);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

class ServicesReadOnlyJournal : public ServicesPreferenceRecovery,
                                public ::testing::WithParamInterface<bool> {};

// A game that ended without folding its journal into the file leaves the newest values in the journal.
// A read-only directory must still show them, and once it is writable again the values held meanwhile
// must not undo what another game stored.
TEST_P(ServicesReadOnlyJournal, IsReadAndHeldValuesNeverGoOverNewerStoredOnes) {
    const bool removeSharedMemory = GetParam();
    fs::permissions(dir.Path(), fs::perms::all);
    fs::path data = dir.Path() / "data";
    std::string path = (data / "prefs.sqlite").string();
    std::string failures = RunUnprivileged([&] {
        std::string failures;
        auto check = [&](bool ok, const std::string& what) {
            if (!ok) failures += what + "\n";
        };
        {
            PreferenceStore store;
            check(store.Open(path), "first open");
            store.SetInt("Level", 6);
            store.SetInt("Settings/Sound", 1);
        }
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // Closing the last connection normally folds the journal into the database. With this
        // switched off the 9 stays in the -wal file while the database file still has 6, so
        // reading 9 later proves that the journal was used.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(db, "UPDATE prefs SET value = 9 WHERE key = 'Level'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        check(fs::exists(path + "-wal"), "the journal is left");
        // SQLite needs the -shm file to work with the journal and cannot create it anew in a
        // read-only directory, so removing it is what forces the store to hold its writes.
        if (removeSharedMemory) fs::remove(path + "-shm");
        chmod(data.c_str(), 0555);

        LogCapture log;
        PreferenceStore store;
        // With its shared-memory file left the store can still write through the files that are there.
        check(store.Open(path) != removeSharedMemory, "open reports whether the store can write");
        check(store.GetInt("Level") == 9,
              "the journal's level is read: " + std::to_string(store.GetInt("Level")));
        check(store.AddInt("Level", 1, 0).value == 10, "a win held in memory");
        store.SetInt("Settings/Sound", 0);
        store.SetInt("Coins", 3);

        chmod(data.c_str(), 0755);
        {
            PreferenceStore other; // meanwhile another game wins twice and turns the sound up
            other.Open(path);
            other.AddInt("Level", 2, 0);
            other.SetInt("Settings/Sound", 5);
        }
        // The stored 9 plus the held 1 showed 10, and the other store made the file's 9 into 11,
        // so the flush gives 12. With the shared-memory file kept, 10 is stored at once and the
        // other store makes it 12. Sound ends at 5 in both cases: either the held 0 gives way, or
        // it was stored first and replaced.
        check(store.Flush(), "flush once writable");
        check(store.GetInt("Level") == 12,
              "the held win adds to the other game's: " + std::to_string(store.GetInt("Level")));
        check(store.GetInt("Settings/Sound") == 5, "the other game's newer value stays");
        check(store.GetInt("Coins") == 3, "a value nobody else stored is saved");
        // Only the run without the shared-memory file holds a 0 back, so only there is a conflict
        // to warn about.
        if (removeSharedMemory)
            check(log.Count(LogLevel::Warning) == 1 &&
                      log.Contains("kept it over the held 0", LogLevel::Warning),
                  "one warning for the value kept");
        store.Close();
        PreferenceStore reopened;
        check(reopened.Open(path), "reopen");
        check(reopened.GetInt("Level") == 12 && reopened.GetInt("Settings/Sound") == 5 &&
                  reopened.GetInt("Coins") == 3,
              "the file holds the same");
        return failures;
    });
    EXPECT_EQ(failures, "");
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryFile, ServicesReadOnlyJournal, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Removed" : "Kept");
                         });

} // namespace
} // namespace engine
