/*
 * Checks that the saved level and the debug switch are views of the preference store: what they
 * write shows under their keys, and what is written to the store shows through them. Each test
 * gets its own rig and so starts without stored values.
 */
#include "engine/core/World.h"
#include "engine/services/PreferenceStore.h"
#include "framework/core/save/LevelSave.h"
#include "framework/core/save/TzDebugSettings.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>

using TolvaneFramework::Core::Runtime::TzDebugSettings;
using TolvaneFramework::Core::SaveData::LevelSave;

namespace {

// A memory-only store stands in for the device's preferences.
class SavedValuesTest : public ::testing::Test {
protected:
    testrig::Rig rig{{.preferences = true}};
    // Declared after the rig it refers to, since members are initialised in order of declaration.
    engine::PreferenceStore& store = rig.Preferences();
};

TEST_F(SavedValuesTest, FreshInstallReadsLevelZeroAndShowsLevelOne) {
    EXPECT_EQ(LevelSave::Level(), 0);
    EXPECT_EQ(LevelSave::UILevel(), 1);
    // Reading the level must not write its default into the store.
    EXPECT_FALSE(store.HasKey("Level"));
}

TEST_F(SavedValuesTest, LevelIsKeptInTheStoreAndShownPlusOne) {
    LevelSave::SetLevel(4);
    EXPECT_EQ(store.GetInt("Level", -1), 4);
    EXPECT_EQ(LevelSave::UILevel(), 5);
    store.SetInt("Level", 9); // no copy in memory: a change in the store shows at once
    EXPECT_EQ(LevelSave::Level(), 9);
    EXPECT_EQ(LevelSave::UILevel(), 10);
}

TEST_F(SavedValuesTest, DebugSwitchReadsOnOnlyForAStoredOne) {
    EXPECT_FALSE(TzDebugSettings::IsDebug());
    const struct {
        int stored;
        bool reads;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    // Only 1 counts as on; other non-zero values such as 2 and -1 read as off.
    for (const auto& c : cases) {
        store.SetInt("Tz_IsDebug", c.stored);
        EXPECT_EQ(TzDebugSettings::IsDebug(), c.reads) << "stored " << c.stored;
    }
}

TEST_F(SavedValuesTest, SwitchingDebugOffStoresZeroRatherThanRemovingTheKey) {
    TzDebugSettings::SetIsDebug(true);
    EXPECT_EQ(store.GetInt("Tz_IsDebug", -1), 1);
    EXPECT_TRUE(TzDebugSettings::IsDebug());
    TzDebugSettings::SetIsDebug(false);
    EXPECT_TRUE(store.HasKey("Tz_IsDebug"));
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt("Tz_IsDebug", -1), 0);
    EXPECT_FALSE(TzDebugSettings::IsDebug());
}

} // namespace
