/*
 * Checks the default data directory against pairs of values for XDG_DATA_HOME and HOME. A guard
 * for each variable remembers what the process started with and puts it back when the test ends,
 * while each table row overwrites both before the directory is asked for. An empty or relative
 * XDG_DATA_HOME is passed over in favour of HOME, and the result has exactly one slash before the
 * last folder and one at the end.
 */
#include "engine/services/DataDirectory.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace engine {
namespace {

class SavedEnv {
public:
    explicit SavedEnv(const char* name) : name_(name) {
        // Copied into a string, because a later setenv may invalidate the pointer from getenv. A
        // variable that was unset stays nullopt, so it can be unset again and not left empty.
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~SavedEnv() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    void Set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    std::optional<std::string> saved_;
};

// A null value means the variable is unset, which differs from set but empty.
struct DirectoryCase {
    const char* dataHome;
    const char* home;
    const char* expected;
};

TEST(ServicesDataDirectory, FollowsXdgDataHomeThenHome) {
    SavedEnv dataHome("XDG_DATA_HOME");
    SavedEnv home("HOME");
    const DirectoryCase cases[] = {
        {"/data", "/home/p", "/data/trail-arena/"},
        {"/data/", "/home/p", "/data/trail-arena/"},
        {nullptr, "/home/p", "/home/p/.local/share/trail-arena/"},
        {"", "/home/p", "/home/p/.local/share/trail-arena/"},
        {"relative/dir", "/home/p/", "/home/p/.local/share/trail-arena/"},
        {nullptr, nullptr, "./trail-arena/"},
    };
    for (const DirectoryCase& c : cases) {
        dataHome.Set(c.dataHome);
        home.Set(c.home);
        EXPECT_EQ(DefaultDataDirectory(), c.expected)
            << "XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

} // namespace
} // namespace engine
