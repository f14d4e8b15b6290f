// The C key cycles the raised virtual camera; only the frame in which the key goes down counts.
#include "game/camera/CameraSwapper.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestRig.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace engine;

// Holds a world with a camera brain and the virtual cameras made for the swapper, so tests can
// compare the priorities that were set with the camera the brain then picks.
class CameraSwapperTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so world and brain can be used here
    // although they are declared further down.
    CameraSwapperTest() {
        world.CreateScene("game");
        brain = &world.CreateGameObject("Main Camera").AddComponent<CameraBrain>();
    }

    // The swapper over `count` cameras, each starting at priority 10 as data would leave them.
    CameraSwapper& Swapper(int count, int index = 0) {
        GameObject& object = world.CreateGameObject("swapper");
        // The cameras and index must be in place before activation, as the swapper sets the
        // priorities then and the tests read them without stepping a frame.
        object.SetActive(false);
        auto& swapper = object.AddComponent<CameraSwapper>();
        swapper.index = index;
        for (int i = 0; i < count; ++i) {
            auto& camera = world.CreateGameObject("camera").AddComponent<VirtualCamera>();
            // Starting at 10 proves that the swapper writes every priority: a camera it skipped
            // would still show 10 instead of 0 or 1.
            camera.SetPriority(10);
            // Appends without clearing, so a test that builds several swappers has to empty the
            // list in between.
            cameras.push_back(&camera);
            swapper.cameras.emplace_back(&camera);
        }
        object.SetActive(true);
        return swapper;
    }
    std::vector<int> Priorities() const {
        std::vector<int> out;
        for (const VirtualCamera* camera : cameras)
            out.push_back(camera->Priority());
        return out;
    }
    // One press moves the index by one, although two frames are stepped.
    void PressC() {
        input.KeyPress("c");
        world.Step(0.02f);
        world.Step(0.02f);
    }

    testrig::Rig rig{{.input = true}};
    InputSystem& input = rig.Input();
    World& world = rig.World();
    CameraBrain* brain = nullptr;
    std::vector<VirtualCamera*> cameras;
};

TEST_F(CameraSwapperTest, OnCreationTheFirstCameraIsRaisedAndTheOthersLowered) {
    Swapper(3);
    EXPECT_EQ(Priorities(), (std::vector<int>{1, 0, 0}));
    // The brain is checked after a frame, whereas the priorities are already right without one.
    world.Step(0.02f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), cameras[0]);
}

// The index from data names the camera raised first; C goes on from there. One outside the list is
// wrapped into it with a warning.
TEST_F(CameraSwapperTest, TheIndexFromDataIsRaisedOnCreation) {
    struct Case {
        int index;
        int raised;
        int warnings;
    };
    // With three cameras 4 wraps to 4 - 3 = 1 and -1 wraps to 2. The C++ remainder of -1 by 3 is
    // -1, so a plain % would not be enough for negative values.
    for (const Case& c : {Case{2, 2, 0}, Case{1, 1, 0}, Case{4, 1, 1}, Case{-1, 2, 1}}) {
        SCOPED_TRACE(c.index);
        LogCapture log;
        cameras.clear();
        CameraSwapper& swapper = Swapper(3, c.index);
        std::vector<int> expected(3, 0);
        expected[static_cast<std::size_t>(c.raised)] = 1;
        EXPECT_EQ(Priorities(), expected);
        // The wrapped value is written back to the field, so the next press counts on from a valid
        // index.
        EXPECT_EQ(swapper.index, c.raised);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
        world.Step(0.02f);
        EXPECT_EQ(brain->ActiveVirtualCamera(), cameras[static_cast<std::size_t>(c.raised)]);
        PressC();
        // From 2 the next is (2 + 1) % 3 = 0, so the cycle also closes when it began at the last
        // camera.
        EXPECT_EQ(swapper.index, (c.raised + 1) % 3);
        // The old swapper would also answer the next case's key press, and its raised camera would
        // compete with the new ones for the brain.
        world.Destroy(swapper.gameObject());
        for (VirtualCamera* camera : cameras)
            world.Destroy(camera->gameObject());
        world.Step(0.02f);
    }
}

TEST_F(CameraSwapperTest, ThreePressesOfCRaiseCamerasOneTwoAndZeroInTurn) {
    CameraSwapper& swapper = Swapper(3);
    // One row of priorities per press, with exactly one camera at 1. The third press comes back to
    // camera 0.
    const std::vector<std::vector<int>> expected = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    for (std::size_t press = 0; press < expected.size(); ++press) {
        PressC();
        EXPECT_EQ(Priorities(), expected[press]) << "press " << press + 1;
        EXPECT_EQ(swapper.index, static_cast<int>((press + 1) % 3));
        EXPECT_EQ(brain->ActiveVirtualCamera(), cameras[(press + 1) % 3]);
    }
}

TEST_F(CameraSwapperTest, WithASingleCameraAPressLeavesItRaised) {
    CameraSwapper& swapper = Swapper(1);
    PressC();
    EXPECT_EQ(Priorities(), (std::vector<int>{1}));
    // The next index is (0 + 1) % 1 = 0, so the one camera must not be lowered after it has been
    // raised.
    EXPECT_EQ(swapper.index, 0);
}

TEST_F(CameraSwapperTest, HoldingCDownRaisesTheNextCameraOnce) {
    Swapper(3);
    // The key stays down for ten frames, but the press counts in the first alone; otherwise the
    // index would have moved ten times.
    input.KeyDown("c");
    for (int i = 0; i < 10; ++i)
        world.Step(0.02f);
    EXPECT_EQ(Priorities(), (std::vector<int>{0, 1, 0}));
    // The release gets a frame of its own, so that the second key down is seen as a new press.
    input.KeyUp("c");
    world.Step(0.02f);
    input.KeyDown("c");
    world.Step(0.02f);
    EXPECT_EQ(Priorities(), (std::vector<int>{0, 0, 1}));
}

TEST_F(CameraSwapperTest, AnEmptyListWarnsOnceAndCIsIgnored) {
    LogCapture log;
    Swapper(0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // With no cameras there is nothing to take a remainder by, so the press must be dropped before
    // the index is advanced.
    PressC();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
