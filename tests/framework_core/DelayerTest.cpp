/*
 * Drives the delayers by hand, without stepping the world: a test makes a delayer on an object in
 * a one-scene world, writes its waitDuration through the reflected field, then ticks it and reads
 * whether the delay is complete. RecordingDelayer makes each change visible by noting the time
 * from the update hook. Registration in SetUp has to come before a delayer is made, because its
 * fields are looked up in the component registry.
 */
#include "engine/assets/JsonFieldValue.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "framework/core/CoreRuntimeComponents.h"
#include "framework/core/delayers/DelayerBase.h"
#include "framework/core/delayers/SimpleDelayer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

using namespace TolvaneFramework::Core::Runtime::Delayers;

namespace {

// Resolves no references, as the only field set here is a number. A failed read throws, so it
// cannot pass unnoticed.
struct NoReferences : engine::FieldReader {
    engine::Object* ResolveObject(const engine::FieldValue&) override { return nullptr; }
    void Fail(const std::string& why) override { throw std::runtime_error(why); }
};

// Sets an editor field the way a scene file does.
void SetEditorField(engine::Component& component, const char* field, const nlohmann::json& value) {
    // A failed ASSERT leaves only this helper, not the calling test, which would run on with the
    // field unset.
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().FindFor(component);
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* info = type->FindField(field);
    ASSERT_NE(info, nullptr) << field;
    NoReferences reader;
    ASSERT_TRUE(info->read(component, engine::JsonFieldValue(value), reader));
}

// Notes Time after every change.
class RecordingDelayer : public DelayerBase {
public:
    static void Describe(engine::TypeBuilder<RecordingDelayer>& t) { t.Inherit<DelayerBase>(); }
    std::vector<float> seen;

protected:
    void OnCurrentDurationUpdated() override { seen.push_back(Time()); }
};

class DelayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TolvaneFramework::Core::RegisterCoreRuntimeComponents();
        engine::ComponentRegistry::Instance().Register<RecordingDelayer>();
        world.CreateScene("s");
    }
    template <class T> T& MakeDelayer(float wait) {
        T& delayer = world.CreateGameObject("delayer").AddComponent<T>();
        SetEditorField(delayer, "waitDuration", wait);
        return delayer;
    }
    engine::World world;
};

TEST_F(DelayerTest, ZeroWaitIsCompletedBeforeAnyTick) {
    SimpleDelayer& delayer = MakeDelayer<SimpleDelayer>(0.0f);
    EXPECT_FLOAT_EQ(delayer.WaitDuration(), 0.0f);
    EXPECT_TRUE(delayer.IsDelayCompleted());
}

// Reaching the wait is enough: 0.5 + 0.5 is exactly 1.0 in binary, so no rounding decides the
// result.
TEST_F(DelayerTest, CompletesWhenTheTicksReachTheWaitExactly) {
    SimpleDelayer& delayer = MakeDelayer<SimpleDelayer>(1.0f);
    EXPECT_FLOAT_EQ(delayer.WaitDuration(), 1.0f);
    delayer.DelayTick(0.5f);
    EXPECT_FALSE(delayer.IsDelayCompleted());
    delayer.DelayTick(0.5f);
    EXPECT_TRUE(delayer.IsDelayCompleted());
    delayer.ResetDelayer();
    EXPECT_FALSE(delayer.IsDelayCompleted());
}

TEST_F(DelayerTest, EveryTickAndResetNotifiesWithTheUnclampedTime) {
    RecordingDelayer& delayer = MakeDelayer<RecordingDelayer>(1.0f);
    delayer.DelayTick(0.5f);
    delayer.DelayTick(-0.25f); // a negative step takes time back
    delayer.DelayTick(2.0f);   // and the count runs past the wait
    delayer.ResetDelayer();
    // From 0: +0.5 gives 0.5, -0.25 gives 0.25, +2 gives 2.25, and the reset notifies once more
    // with 0.
    EXPECT_EQ(delayer.seen, (std::vector<float>{0.5f, 0.25f, 2.25f, 0.0f}));
}

} // namespace
