/*
 * Checks the haptics switch and where impacts go, through static calls whose state belongs to the
 * current World. The fixture builds a World for each test, so the switch is on and the recorder
 * empty at the start. An impact passes the switch first, then reaches the set backend, or the
 * recorder when none is set.
 */
#include "engine/services/Haptics.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class CountingBackend : public HapticsBackend {
public:
    void LightImpact() override { ++impacts; }
    int impacts = 0;
};

class ServicesHaptics : public ::testing::Test {
protected:
    World world;
};

TEST_F(ServicesHaptics, SwitchIsOnAtStartAndGatesEveryImpact) {
    EXPECT_TRUE(Haptics::IsEnabled());
    Haptics::LightImpact();
    EXPECT_EQ(Haptics::Recorder().LightImpactCount(), 1);

    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::LightImpact();
    Haptics::LightImpact();
    EXPECT_EQ(Haptics::Recorder().LightImpactCount(), 1);

    Haptics::SetEnabled(true);
    Haptics::LightImpact();
    EXPECT_EQ(Haptics::Recorder().LightImpactCount(), 2);
}

TEST_F(ServicesHaptics, ImpactsGoToTheSetBackendUntilItIsCleared) {
    CountingBackend backend;
    Haptics::SetBackend(&backend);
    Haptics::LightImpact();
    EXPECT_EQ(backend.impacts, 1);
    EXPECT_EQ(Haptics::Recorder().LightImpactCount(), 0);

    Haptics::SetEnabled(false);
    Haptics::LightImpact();
    EXPECT_EQ(backend.impacts, 1);

    Haptics::SetEnabled(true);
    Haptics::SetBackend(nullptr);
    Haptics::LightImpact();
    EXPECT_EQ(backend.impacts, 1);
    EXPECT_EQ(Haptics::Recorder().LightImpactCount(), 1);
}

TEST_F(ServicesHaptics, EveryWorldStartsWithTheSwitchOnAndItsOwnEmptyRecorder) {
    CountingBackend backend;
    Haptics::SetBackend(&backend);
    Haptics::SetEnabled(false);
    // Calling the recorder directly passes by both the switch and the backend, so the old world's
    // count is 1 and the 0 below must come from a new recorder.
    Haptics::Recorder().LightImpact();
    World next;
    next.MakeCurrent();
    EXPECT_TRUE(Haptics::IsEnabled());
    EXPECT_EQ(&Haptics::Backend(), &Haptics::Recorder());
    EXPECT_EQ(Haptics::Recorder().LightImpactCount(), 0);
}

} // namespace
} // namespace engine
