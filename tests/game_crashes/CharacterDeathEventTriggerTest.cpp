/*
 * Builds cars with MakeCar, fires their death sources by hand and checks what the death trigger
 * announces, marks and traces. The fixture subscribes a recorder to the static death channel
 * before any car exists, and Listen adds handlers to one car's own trigger, so both kinds of
 * message land in one ordered list that tests compare as text. Later tests remove the trigger or
 * one of its sources in mid-life and check that the rest still behaves.
 */
#include "game/common/CharacterDeathEventTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"
#include "game/common/CharacterDeathEventChannel.h"
#include "game/crashes/GroundDetector.h"
#include "tests/game_crashes/CarBuilder.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace crashtest;

namespace {

// Everything the car's own components and the channel hear, in order.
struct Heard {
    // Building a car already adds a "spawned" line, so tests that compare the whole list after a
    // death clear it first.
    std::vector<std::string> lines;
    // "wall" stands for every death that did not come from the ground detector, the hand-fired
    // source included.
    void Movement(bool isGround) {
        lines.push_back(std::string("movement ") + (isGround ? "ground" : "wall"));
    }
    void Trail(bool isGround) { lines.push_back(std::string("trail ") + (isGround ? "ground" : "wall")); }
    void Spawned(CharacterDeathEventTrigger* t) { lines.push_back("spawned " + t->gameObject().Name()); }
    void Dead(CharacterDeathEventTrigger* t) { lines.push_back("dead " + t->gameObject().Name()); }
};

// Flattens an event to "name key=value key=value" so a whole trace can be compared as text. A
// field of an unexpected kind turns into "?" and fails that comparison.
struct TraceLines : engine::TraceSink {
    std::vector<std::string> lines;
    void WriteEvent(std::string_view event, engine::TraceFields fields) override {
        std::string line(event);
        for (const engine::TraceField& f : fields) {
            line += " " + std::string(f.name) + "=";
            switch (f.kind) {
            case engine::TraceField::Kind::Text:
                line += std::string(f.text);
                break;
            case engine::TraceField::Kind::Bool:
                line += f.integer ? "true" : "false";
                break;
            case engine::TraceField::Kind::Float:
                // The cast drops the fraction, so 12.0f reads "12" and not "12.000000". Positions
                // in the trace test are whole numbers for that reason.
                line += std::to_string(static_cast<int>(f.real));
                break;
            default:
                line += "?";
                break;
            }
        }
        lines.push_back(line);
    }
};

// A ground detector of a derived class: not the ground detector by the exact-class rule.
class DerivedGroundDetector : public GroundDetector {};

class DeathTrigger : public ::testing::Test {
protected:
    // The channel subscriptions must come before MakeCar, because a trigger announces itself while
    // its car is being switched on.
    void SetUp() override {
        world.CreateScene("game");
        CharacterDeathEventChannel::OnDetectorSpawned.Subscribe(&heard, &Heard::Spawned);
        CharacterDeathEventChannel::OnCharacterDead.Subscribe(&heard, &Heard::Dead);
    }
    // The sink is a local of the test body and is gone by now. Clearing the global pointer keeps
    // the world's teardown and later tests from writing to it.
    void TearDown() override { engine::Trace::SetSink(nullptr); }
    // Needs a built car, as it subscribes to that car's trigger. Movement goes before Trail, so
    // the recorded lines also show that handlers run in the order they subscribed.
    void Listen(const Car& car) {
        car.trigger->OnDeath.Subscribe(&heard, &Heard::Movement);
        car.trigger->OnDeath.Subscribe(&heard, &Heard::Trail);
    }

    engine::World world;
    Heard heard;
};

struct DriverCase {
    const char* name;
    Driver driver;
    bool isPlayer;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DriverCase& c, std::ostream* out) {
    *out << c.name;
}

class PlayerRecognition : public DeathTrigger, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(PlayerRecognition, OnlyTheExactPlayerSteeringMakesThePlayersCar) {
    // The console is off only while the car is built, since the case without steering warns on
    // purpose. The capture has to exist before MakeCar to count that warning.
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    Car car = MakeCar(world, "car", GetParam().driver);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(car.trigger->IsPlayer(), GetParam().isPlayer);
    // A car without a steering source is a broken template: one warning naming the car.
    const bool broken = GetParam().driver == Driver::None;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), broken ? 1 : 0);
    if (broken) {
        EXPECT_TRUE(log.Contains("'car'", engine::LogLevel::Warning));
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, PlayerRecognition,
                         ::testing::Values(DriverCase{"Player", Driver::Player, true},
                                           DriverCase{"Computer", Driver::Computer, false},
                                           DriverCase{"DerivedPlayer", Driver::DerivedPlayer, false},
                                           DriverCase{"NoSteering", Driver::None, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeathTrigger, AnnouncesItselfOnCreationAndGathersEverySourceOfItsObject) {
    // MakeCar appends its own ManualDeathSource after the listed ones, so this car has three
    // sources, two of them of the same class.
    Car car = MakeCar<ManualDeathSource, GroundDetector>(world, "car", Driver::Computer);
    EXPECT_EQ(heard.lines, std::vector<std::string>{"spawned car"});
    // GetComponent returns the first match, the listed source, while car.source is the one added
    // last. A count of exactly 1 shows that no source was missed or subscribed twice.
    EXPECT_EQ(car.object->GetComponent<ManualDeathSource>()->OnDeath().HandlerCount(), 1u);
    EXPECT_EQ(car.object->GetComponent<GroundDetector>()->OnDeath().HandlerCount(), 1u);
    EXPECT_EQ(car.source->OnDeath().HandlerCount(), 1u);
}

TEST_F(DeathTrigger, FirstReportKillsTheCarOnceOwnComponentsFirstThenTheChannel) {
    Car car = MakeCar<ManualDeathSource, GroundDetector>(world, "car", Driver::Computer);
    Listen(car);
    heard.lines.clear();

    // Fires only the last source, so the marks checked on the other two below can only come from
    // the trigger.
    car.Die();
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"movement wall", "trail wall", "dead car"}));
    // Every source is marked dead and no longer heard.
    auto* other = car.object->GetComponent<ManualDeathSource>(); // the first of the two
    auto* ground = car.object->GetComponent<GroundDetector>();
    EXPECT_TRUE(other->IsDeadAlready());
    EXPECT_TRUE(ground->IsDeadAlready());
    EXPECT_TRUE(car.source->IsDeadAlready());
    // The counts are unsigned, so a sum of 0 means each of the three is 0.
    EXPECT_EQ(other->OnDeath().HandlerCount() + ground->OnDeath().HandlerCount() +
                  car.source->OnDeath().HandlerCount(),
              0u);

    // Report and Invoke fire even on a source marked dead, so the silence shows that the trigger
    // has unsubscribed, not that the sources hold back.
    heard.lines.clear();
    ground->OnDeath().Invoke(ground);
    other->Report();
    car.Die();
    EXPECT_TRUE(heard.lines.empty());
}

struct GroundCase {
    const char* name;
    bool derived;
    const char* expected;
};
void PrintTo(const GroundCase& c, std::ostream* out) {
    *out << c.name;
}

class DeathKind : public DeathTrigger, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(DeathKind, OnlyTheGroundDetectorsOwnClassMeansAFall) {
    Car car = GetParam().derived ? MakeCar<DerivedGroundDetector>(world, "car", Driver::Computer)
                                 : MakeCar<GroundDetector>(world, "car", Driver::Computer);
    Listen(car);
    // Also finds a DerivedGroundDetector, so both cases raise the same event and differ only in
    // the exact class of the sender.
    auto* ground = car.object->GetComponent<GroundDetector>();
    ground->OnDeath().Invoke(ground);
    // The list was not cleared: entry 0 is "spawned car" and entry 1 the first death line. at()
    // throws if no death was heard, which fails the test.
    EXPECT_EQ(heard.lines.at(1), std::string("movement ") + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, DeathKind,
                         ::testing::Values(GroundCase{"GroundDetector", false, "ground"},
                                           GroundCase{"DerivedGroundDetector", true, "wall"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeathTrigger, DeathIsTracedWithTheCarAndWhereItDied) {
    TraceLines trace;
    engine::Trace::SetSink(&trace);
    Car player = MakeCar<GroundDetector>(world, "Player", Driver::Player);
    // Moved after creation, so the trace must read the position at the moment of death. Only x and
    // z are traced.
    player.object->transform().SetPosition({12.0f, 0.0f, 30.0f});
    Car bot = MakeCar(world, "Bot", Driver::Computer);
    bot.object->transform().SetPosition({3.0f, 0.0f, 4.0f});

    auto* ground = player.object->GetComponent<GroundDetector>();
    ground->OnDeath().Invoke(ground);
    bot.Die();
    // The second death must add no trace line, which is why just two are expected.
    bot.Die();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"death car=Player player=true ground=true x=12 z=30",
                                                     "death car=Bot player=false ground=false x=3 z=4"}));
}

TEST_F(DeathTrigger, DestroyedTriggerMarksItsSourcesDeadAndHearsNoMore) {
    Car car = MakeCar<GroundDetector>(world, "car", Driver::Computer);
    auto* ground = car.object->GetComponent<GroundDetector>();
    // Destroys the component, not the object, so both sources outlive the trigger and can still be
    // inspected.
    world.Destroy(*car.trigger);
    world.Step(1.0f / 60);
    EXPECT_TRUE(ground->IsDeadAlready());
    EXPECT_TRUE(car.source->IsDeadAlready());
    EXPECT_EQ(ground->OnDeath().HandlerCount() + car.source->OnDeath().HandlerCount(), 0u);
}

TEST_F(DeathTrigger, ASourceDestroyedOnItsOwnIsLeftAloneWhenTheCarDies) {
    Car car = MakeCar<GroundDetector>(world, "car", Driver::Computer);
    // The trigger subscribed to this detector at creation and must cope with its absence when it
    // marks its sources. Listen is not called, so the channel's line is the only one expected.
    world.Destroy(*car.object->GetComponent<GroundDetector>());
    world.Step(1.0f / 60);
    heard.lines.clear();
    car.Die();
    EXPECT_EQ(heard.lines, std::vector<std::string>{"dead car"});
}

} // namespace
