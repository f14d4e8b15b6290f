/*
 * Covers the store's everyday contract: values, defaults and deletions across a reopening, two
 * stores sharing one file, the write observer, and the choice of the current store. Tests on files
 * use a fresh directory and close the first store by ending its scope before they open a second.
 * The last two need a World, which supplies a memory store until a service is added to it.
 */
#include "engine/services/PreferenceStore.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/services/TempDir.h"

#include <climits>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace engine {
namespace {

class ServicesPreferenceStore : public ::testing::Test {
protected:
    std::string PrefsPath() const { return dir.File("prefs.sqlite"); }

    test::TempDir dir;
};

// Keys come from setting and currency names; none of them may reach SQL as text.
const std::vector<std::pair<std::string, int>> kValues = {
    {"Level", 4},
    {"Tz_IsDebug", 1},
    {"Settings/Sound", 0},
    {"EconomyElement_Coin", -250},
    {"max", INT_MAX},
    {"min", INT_MIN},
    {"it's'); DROP TABLE prefs; --", 7},
    {"Münze \"gold\"", 12},
    {"", 3},
};

TEST_F(ServicesPreferenceStore, ValuesSurviveClosingAndReopening) {
    LogCapture log;
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(PrefsPath()));
        for (const auto& [key, value] : kValues)
            store.SetInt(key, value);
        // The default 99 is not among the values, so a key that failed to store cannot pass by
        // reading the default.
        for (const auto& [key, value] : kValues)
            EXPECT_EQ(store.GetInt(key, 99), value) << key;
    }
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(PrefsPath()));
    EXPECT_TRUE(reopened.IsPersistent());
    for (const auto& [key, value] : kValues) {
        EXPECT_TRUE(reopened.HasKey(key)) << key;
        EXPECT_EQ(reopened.GetInt(key, 99), value) << key;
    }
    // Ordinary use must log nothing at any level, not just no errors.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServicesPreferenceStore, MissingKeysReadTheDefaultAndDeletedKeysStayDeleted) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(PrefsPath()));
        EXPECT_EQ(store.GetInt("Level"), 0);
        EXPECT_EQ(store.GetInt("Level", 5), 5);
        EXPECT_FALSE(store.HasKey("Level"));
        store.SetInt("Level", 2);
        store.SetInt("Level", 3);
        store.SetInt("Keep", 1);
        store.DeleteKey("Level");
        // Deleting a key that was never set has to be harmless; Keep is read after the reopening
        // to show that other keys are untouched.
        store.DeleteKey("NeverThere");
        EXPECT_FALSE(store.HasKey("Level"));
    }
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(PrefsPath()));
    EXPECT_FALSE(reopened.HasKey("Level"));
    EXPECT_EQ(reopened.GetInt("Level", -1), -1);
    EXPECT_EQ(reopened.GetInt("Keep"), 1);
}

TEST_F(ServicesPreferenceStore, OpenCreatesMissingDirectories) {
    std::string path = (dir.Path() / "a" / "b" / "prefs.sqlite").string();
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("Level", 1);
    EXPECT_TRUE(std::filesystem::exists(path));
}

// Each store must see the other's latest write or deletion on its next read, so a value read
// earlier may not be served from a stale copy.
TEST_F(ServicesPreferenceStore, TwoStoresOnOneFileSeeEachOthersWrites) {
    LogCapture log;
    PreferenceStore first;
    PreferenceStore second;
    ASSERT_TRUE(first.Open(PrefsPath()));
    ASSERT_TRUE(second.Open(PrefsPath()));

    first.SetInt("Level", 2);
    EXPECT_EQ(second.GetInt("Level"), 2);
    second.SetInt("Level", 5);
    EXPECT_EQ(first.GetInt("Level"), 5);
    first.DeleteKey("Level");
    EXPECT_FALSE(second.HasKey("Level"));

    // Closing one store must leave the other able to write and read the shared file.
    second.Close();
    first.SetInt("Coins", 8);
    EXPECT_EQ(first.GetInt("Coins"), 8);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServicesPreferenceStore, WriteObserverSeesEveryWriteInOrder) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(PrefsPath()));
    std::vector<std::pair<std::string, int>> seen;
    store.SetWriteObserver([&](const std::string& key, int value) { seen.emplace_back(key, value); });
    store.SetInt("Level", 1);
    store.SetInt("Settings/Sound", 0);
    // Storing the same value again is still reported, so the observer sees three writes and not
    // two.
    store.SetInt("Level", 1);
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, int>>{{"Level", 1}, {"Settings/Sound", 0}, {"Level", 1}}));
}

TEST_F(ServicesPreferenceStore, StoreThatWasNeverOpenedKeepsValuesInMemoryQuietly) {
    LogCapture log;
    PreferenceStore store;
    store.SetInt("Level", 3);
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_FALSE(store.IsPersistent());
    store.DeleteKey("Level");
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServicesPreferenceStore, CurrentFallsBackToMemoryAndForgetsADestroyedStore) {
    World world;
    PreferenceStore& fallback = PreferenceStore::Current();
    fallback.SetInt("Level", 6);
    EXPECT_EQ(PreferenceStore::Current().GetInt("Level"), 6);
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(PrefsPath()));
        world.AddService(store);
        EXPECT_EQ(&PreferenceStore::Current(), &store);
        // The fallback holds 6 but the added store reads 0, which shows that values are not
        // carried over between them.
        EXPECT_EQ(PreferenceStore::Current().GetInt("Level"), 0);
    }
    // The store was destroyed at the end of the scope without being removed by hand, and the world
    // must return to the very same fallback object.
    EXPECT_EQ(&PreferenceStore::Current(), &fallback);
    fallback.DeleteKey("Level");
}

TEST_F(ServicesPreferenceStore, EveryWorldStartsWithAnEmptyMemoryStoreOfItsOwn) {
    {
        World world;
        PreferenceStore::Current().SetInt("Level", 6);
    }
    // The first world is gone before this one is built, so a Level found here could only have come
    // from state shared between worlds.
    World world;
    EXPECT_FALSE(PreferenceStore::Current().HasKey("Level"));
}

} // namespace
} // namespace engine
