// Balances of economy elements: the cache and the store, the holders that apply change requests,
// the look-ups by name and the balance label.
#include "framework/economy/EconomyElement.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "framework/economy/EconomyElementAmountChangeEventChannel.h"
#include "framework/economy/EconomyElementHolder.h"
#include "framework/economy/EconomyElementShower.h"
#include "tests/support/TestRig.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace TolvaneFramework::Economy::Runtime {
namespace {

using Channel = EconomyElementAmountChangeEventChannel;

// Builds an element that no holder knows yet. Its balance is stored under "EconomyElement_" plus
// the name, so two elements made with one name share a stored value, while each keeps its own
// cached balance.
std::shared_ptr<EconomyElement> MakeElement(const std::string& name, int defaultValue = 0) {
    auto element = std::make_shared<EconomyElement>();
    element->elementName = name;
    element->defaultValue = defaultValue;
    return element;
}

// What happened, in order, as "<what> <value>" lines.
struct Heard {
    // Both handlers write to this one list, so a test can check the order between an element's own
    // event and the channel's event, not just that both came.
    std::vector<std::string> lines;
    void OnAmountChanged(int amount) { lines.push_back("changed " + std::to_string(amount)); }
    void OnElementAmountChange(EconomyElement& element, int amount) {
        lines.push_back("announced " + element.elementName + " " + std::to_string(amount));
    }
};

class Economy : public ::testing::Test {
protected:
    void SetUp() override {
        // Each observed write becomes a "key=value" line. This lets a test tell one write from
        // several and prove that a plain read writes nothing, which the stored value alone can't
        // show.
        store.SetWriteObserver([this](const std::string& key, int value) {
            writes.push_back(key + "=" + std::to_string(value));
        });
        world.CreateScene("game");
        coin = MakeElement("Coin");
    }

    // The rig must be declared before store and world: members are initialised in declaration
    // order, and both references are taken from it.
    testrig::Rig rig{{.preferences = true}}; // the store in memory only
    engine::PreferenceStore& store = rig.Preferences();
    std::vector<std::string> writes;
    engine::World& world = rig.World();
    std::shared_ptr<EconomyElement> coin;
};

TEST_F(Economy, TheFirstReadGivesTheDefaultAndWritesNothingTheFirstWriteStores) {
    auto gems = MakeElement("Gems", 7);
    EXPECT_EQ(gems->ElementAmount(), 7);
    EXPECT_TRUE(writes.empty());
    EXPECT_FALSE(store.HasKey("EconomyElement_Gems"));
    gems->SetElementAmount(9);
    // The fallback -100 differs from both the default 7 and the new 9, so a missing key can't pass
    // for a stored balance.
    EXPECT_EQ(store.GetInt("EconomyElement_Gems", -100), 9);
    EXPECT_EQ(writes, std::vector<std::string>{"EconomyElement_Gems=9"});
}

TEST_F(Economy, OnceReadTheCacheIsAuthoritativeButAStoredMinusOneIsReadEveryTime) {
    store.SetInt("EconomyElement_Coin", 4);
    EXPECT_EQ(coin->ElementAmount(), 4);
    store.SetInt("EconomyElement_Coin", 8); // changed behind the asset's back: not seen
    EXPECT_EQ(coin->ElementAmount(), 4);

    auto odd = MakeElement("Odd", 3);
    // The key exists, so the stored -1 is returned as it is and the default 3 plays no part.
    store.SetInt("EconomyElement_Odd", -1);
    EXPECT_EQ(odd->ElementAmount(), -1);
    store.SetInt("EconomyElement_Odd", 6); // -1 is "not read yet", so the store is asked again
    EXPECT_EQ(odd->ElementAmount(), 6);
}

// Two rigs open the same file one after the other, each in its own scope, so the first is torn
// down before the second reads. The second element has a default of 5, so 42 can only have come
// from the file.
TEST_F(Economy, BalancesSurviveARestartThroughTheStoreFile) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ta-economy-restart-" + std::to_string(getpid()));
    // A directory left by an earlier run with the same process id could hold an old balance, so it
    // goes before the first rig opens the file.
    std::filesystem::remove_all(dir);
    const std::string file = (dir / "prefs.db").string();
    {
        testrig::Rig run{{.preferencesFile = file}};
        ASSERT_TRUE(run.Preferences().IsPersistent());
        // The element is a temporary and is gone at the end of this statement, cache included.
        // Just the stored value can carry 42 over.
        MakeElement("Coin")->SetElementAmount(42);
    }
    {
        testrig::Rig next{{.preferencesFile = file}};
        ASSERT_TRUE(next.Preferences().IsPersistent());
        EXPECT_EQ(MakeElement("Coin", 5)->ElementAmount(), 42);
    }
    std::filesystem::remove_all(dir);
}

class Holders : public Economy {
protected:
    // Puts a holder for the element on a new object. Several holders may have the same object
    // name, since look-ups and requests go by the element's name.
    EconomyElementHolder& AddHolder(std::shared_ptr<EconomyElement> element, const char* name = "holder") {
        // Inactive while the element is set, so Awake sees it, as when built from data.
        engine::GameObject& object = world.CreateGameObject(name);
        object.SetActive(false);
        auto& holder = object.AddComponent<EconomyElementHolder>();
        holder.element = std::move(element);
        object.SetActive(true);
        return holder;
    }
    // Subscribes the one listener to the element's own event and to the static channel event that
    // all elements share. Tests call it after setting the starting balance, so the list holds what
    // the request caused.
    void Listen(EconomyElement& element) {
        element.OnAmountChanged.Subscribe(&heard, &Heard::OnAmountChanged);
        Channel::OnElementAmountChange.Subscribe(&heard, &Heard::OnElementAmountChange);
    }
    Heard heard;
};

TEST_F(Holders, ARequestAddsTheDeltaStoresItAndReportsTheElementThenTheChannel) {
    AddHolder(coin);
    coin->SetElementAmount(10);
    // Drops the write of the starting balance 10, so that the single line expected below belongs
    // to the request.
    writes.clear();
    Listen(*coin);
    Channel::RequestAmountChange("Coin", 5);
    EXPECT_EQ(coin->ElementAmount(), 15);
    EXPECT_EQ(writes, std::vector<std::string>{"EconomyElement_Coin=15"});
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"changed 15", "announced Coin 15"}));
    Channel::RequestAmountChange("Coin", -20);
    EXPECT_EQ(coin->ElementAmount(), -5); // no lower bound
}

// The sum has to be judged in a range wider than int. INT_MAX - 2 plus 2 lands exactly on INT_MAX
// and is no overflow, so there is no warning; plus 5 is cut back with one. INT_MAX plus INT_MIN is
// -1, which fits however large both parts are.
TEST_F(Holders, ABalancePastTheIntRangeStopsAtItsEndWithOneWarning) {
    struct Case {
        int balance, delta, expected;
        int warnings;
    };
    for (const Case& c : {Case{INT_MAX - 2, 2, INT_MAX, 0}, Case{INT_MAX - 2, 5, INT_MAX, 1},
                          Case{INT_MAX, INT_MAX, INT_MAX, 1}, Case{INT_MIN + 1, -1, INT_MIN, 0},
                          Case{INT_MIN + 1, -9, INT_MIN, 1}, Case{INT_MAX, INT_MIN, -1, 0}}) {
        // Holders of earlier cases are still alive and would answer a request for their name.
        // Balance and delta make each name unique, such as "Coin21474836452" for the first case,
        // so one holder applies each request.
        const std::string name = "Coin" + std::to_string(c.balance) + std::to_string(c.delta);
        auto element = MakeElement(name);
        AddHolder(element);
        element->SetElementAmount(c.balance);
        engine::Log::SetConsoleEnabled(false);
        // The capture begins after the starting balance is set, so it counts the warnings of the
        // request alone.
        engine::LogCapture capture;
        Channel::RequestAmountChange(name, c.delta);
        engine::Log::SetConsoleEnabled(true);
        EXPECT_EQ(element->ElementAmount(), c.expected) << c.balance << " " << c.delta;
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), c.warnings) << c.balance << " " << c.delta;
    }
}

// Each holder adds the delta by itself to the element they share: the first takes it from 0 to 3,
// the second from 3 to 6.
TEST_F(Holders, TwoHoldersOfOneElementApplyARequestTwice) {
    AddHolder(coin);
    AddHolder(coin);
    Channel::RequestAmountChange("Coin", 3);
    EXPECT_EQ(coin->ElementAmount(), 6);
}

TEST_F(Holders, ANameMustMatchExactlyLetterCaseIncluded) {
    AddHolder(coin);
    Listen(*coin);
    // Other letter case, a trailing space, a longer name and an empty one: none is trimmed, folded
    // or matched in part.
    for (const char* name : {"coin", "COIN", "Coin ", "Coins", ""})
        Channel::RequestAmountChange(name, 5);
    EXPECT_EQ(coin->ElementAmount(), 0);
    EXPECT_TRUE(heard.lines.empty());
    EXPECT_TRUE(writes.empty());
}

// Both assets write to the same key, so the store ends with 99. The look-up still gives 12,
// because it finds the holder added first and reads that element's own cache.
TEST_F(Holders, LookUpsFindTheFirstHolderOfANameAndWarnWhenThereIsNone) {
    auto other = MakeElement("Coin"); // a second asset of the same name
    AddHolder(coin);
    AddHolder(other);
    coin->SetElementAmount(12);
    other->SetElementAmount(99);
    EXPECT_EQ(EconomyElementHolder::GetElementWithName("Coin"), coin.get());
    EXPECT_EQ(EconomyElementHolder::GetAmount("Coin"), 12);

    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture capture;
    EXPECT_EQ(EconomyElementHolder::GetElementWithName("Gems"), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
    capture.Clear();
    // The lower-case name is unknown, so the answer is -1. This one call logs the warning twice,
    // where GetElementWithName logs it once.
    EXPECT_EQ(EconomyElementHolder::GetAmount("coin"), -1);
    engine::Log::SetConsoleEnabled(true);
    ASSERT_EQ(capture.Lines().size(), 2u);
    for (const auto& line : capture.Lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Warning);
        EXPECT_EQ(line.message, "Can't find requested element in _economyElementAmountHolders");
    }
}

TEST_F(Holders, ADestroyedHolderLeavesTheListAndStopsAnswering) {
    EconomyElementHolder& holder = AddHolder(coin);
    world.Destroy(holder.gameObject());
    // A step of zero length lets the destruction take effect without moving time on. The holder
    // reference must not be used after it.
    world.Step(0.0f);
    EXPECT_TRUE(EconomyElementHolder::Holders().empty());
    Channel::RequestAmountChange("Coin", 5); // lost: nobody holds the element
    EXPECT_EQ(coin->ElementAmount(), 0);
}

class Showers : public Holders {
protected:
    // Builds a counter object with the text on a child and leaves showerText unset, so the shower
    // has to find the label itself. Its fields are filled while the object is inactive, for the
    // same reason as in AddHolder.
    EconomyElementShower& AddShower(std::shared_ptr<EconomyElement> element, std::string before,
                                    std::string after) {
        engine::GameObject& object = world.CreateGameObject("counter");
        object.SetActive(false);
        engine::GameObject& labelObject = world.CreateGameObject("label", &object.transform());
        // Points at the text of the newest shower, so after a second call the tests read the
        // second label.
        label = &labelObject.AddComponent<engine::Text>();
        auto& shower = object.AddComponent<EconomyElementShower>();
        shower.toShow = std::move(element);
        shower.beforeAmountPrefix = std::move(before);
        shower.afterAmountPrefix = std::move(after);
        object.SetActive(true);
        return shower;
    }
    engine::Text* label = nullptr;
};

TEST_F(Showers, ShowsTheBalanceAtCreationBetweenItsPrefixesWithNoSpaceAdded) {
    store.SetInt("EconomyElement_Coin", 15);
    EconomyElementShower& shower = AddShower(coin, "C", "");
    EXPECT_EQ(shower.showerText.Get(), label); // found below its own object
    EXPECT_EQ(label->text, "C15");
    AddShower(coin, "", " coins");
    EXPECT_EQ(label->text, "15 coins");
}

TEST_F(Showers, FollowsAnnouncementsForItsElementsNameNotItsAsset) {
    AddHolder(coin);
    AddShower(MakeElement("Coin"), "", ""); // another asset with the same name
    Channel::RequestAmountChange("Coin", 4);
    EXPECT_EQ(label->text, "4");
    auto gems = MakeElement("Gems");
    // Announces a change directly, with no holder involved. The name differs from the shower's
    // element, so the label keeps its 4.
    Channel::InvokeAmountChange(*gems, 70);
    EXPECT_EQ(label->text, "4");
}

} // namespace
} // namespace TolvaneFramework::Economy::Runtime
