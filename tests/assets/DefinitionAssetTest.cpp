// Definition assets: one shared instance per key, read through the registry,
// checked for type, and released once nothing holds them.
#include "tests/assets/TestTypes.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The base constructor has already called StartRun by the time this one writes its files, so these
// tests depend on the catalogue being read no sooner than the first request. A test that needs
// other content overwrites a file before it first loads that key.
class DefinitionAssetTest : public AssetsFixture {
protected:
    DefinitionAssetTest() {
        WriteCatalogue(R"("scenes": {"S": "s.json"},
                          "definitions": {"Curve/Rise": "defs/rise.json", "Curve/Fall": "defs/fall.json",
                                          "Tint/Red": "defs/red.json", "Curve/Loop": "defs/loop.json"})");
        // Rise names Fall, which gives a two-link chain for the sharing and release tests. Loop
        // below names itself.
        Write("defs/rise.json",
              R"({"type": "Curve", "fields": {"values": [0, 0.5, 1], "next": "Curve/Fall"}})");
        Write("defs/fall.json", R"({"type": "Curve", "fields": {"values": [1, 0]}})");
        Write("defs/red.json", R"({"type": "Tint", "fields": {"color": [1, 0, 0, 1]}})");
        Write("defs/loop.json", R"({"type": "Curve", "fields": {"next": "Curve/Loop"}})");
        Write("s.json", R"({"objects": [
            {"name": "A", "components": [{"type": "Probe", "fields": {"curve": "Curve/Rise"}}]},
            {"name": "B", "components": [{"type": "Probe", "fields": {"curve": "Curve/Rise"}}]}]})");
    }
    // Requests the key, runs one frame to complete the request, and returns the result, which is
    // null when the load failed. The returned pointer counts as a holder, so a caller that ignores
    // it leaves the definition held by nothing outside the cache.
    template <class T> std::shared_ptr<T> Load(const std::string& key) {
        auto op = assets->LoadAssetAsync<T>(key);
        Step();
        EXPECT_TRUE(op.IsDone());
        return op.Result();
    }
};

TEST_F(DefinitionAssetTest, EveryReferenceToAKeySharesOneInstance) {
    auto scene = assets->LoadSceneAsync("S", LoadSceneMode::Additive);
    Step();
    ASSERT_EQ(scene.Status(), AsyncOperationStatus::Succeeded);
    Probe* a = Find(*scene.Result().GetScene(), "A")->GetComponent<Probe>();
    Probe* b = Find(*scene.Result().GetScene(), "B")->GetComponent<Probe>();
    ASSERT_NE(a->curve, nullptr);
    // Compares the pointers and not their contents: two equal copies of Rise would fail here.
    EXPECT_EQ(a->curve, b->curve);
    EXPECT_EQ(a->curve->Key(), "Curve/Rise");
    EXPECT_THAT(a->curve->values, ElementsAre(0.0f, 0.5f, 1.0f));
    // A definition that names another holds the shared instance of that one too.
    std::shared_ptr<Curve> fall = Load<Curve>("Curve/Fall");
    EXPECT_EQ(a->curve->next, fall);
    EXPECT_EQ(Load<Curve>("Curve/Rise"), a->curve);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DefinitionAssetTest, WrongTypeUnknownKeyAndSelfReferenceAreOneErrorLineEach) {
    auto wrongType = assets->LoadAssetAsync<Curve>("Tint/Red");
    auto unknown = assets->LoadAssetAsync<Curve>("Curve/None");
    // One frame completes both requests, and the error lines below follow the order in which they
    // were made.
    Step();
    EXPECT_EQ(wrongType.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(unknown.Status(), AsyncOperationStatus::Failed);
    EXPECT_THAT(Errors(),
                ElementsAre("Asset 'Tint/Red' is not a Curve", HasSubstr("Unknown asset key 'Curve/None'")));

    log.Clear();
    std::shared_ptr<Curve> loop = Load<Curve>("Curve/Loop");
    ASSERT_NE(loop, nullptr) << "the rest of the file still loads";
    // The link is dropped because a definition holding itself would keep its own reference count
    // above zero and could not be released.
    EXPECT_EQ(loop->next, nullptr);
    EXPECT_THAT(
        Errors(),
        ElementsAre("defs/loop.json: field 'next': definition asset 'Curve/Loop' refers to itself; skipped"));
}

TEST_F(DefinitionAssetTest, ReleaseDropsOnlyWhatNothingHolds) {
    std::shared_ptr<Tint> red = Load<Tint>("Tint/Red");
    Load<Curve>("Curve/Rise"); // holds Curve/Fall through its field
    // The three are Red, Rise, and Fall, which was pulled in by Rise.
    EXPECT_EQ(assets->CachedDefinitionCount(), 3u);
    // Red survives because the local pointer holds it. Nothing holds Rise, and once it goes
    // nothing holds Fall, so 3 - 2 leaves 1.
    EXPECT_EQ(assets->ReleaseUnreferencedAssets(), 2) << "the chain Rise -> Fall goes in one call";
    EXPECT_EQ(assets->CachedDefinitionCount(), 1u);
    EXPECT_EQ(Load<Tint>("Tint/Red"), red);
    // A weak pointer sees the instance die without being a holder that would keep it alive.
    std::weak_ptr<Tint> watch = red;
    red.reset();
    assets->ReleaseUnreferencedAssets();
    EXPECT_TRUE(watch.expired());
    EXPECT_NE(Load<Tint>("Tint/Red"), nullptr) << "a released key loads afresh";
}

TEST_F(DefinitionAssetTest, BadDefinitionFileIsReportedWhereItIsUsed) {
    // A bad field costs that field alone, while an unknown type leaves nothing to build and gives
    // a null result.
    Write("defs/red.json", R"({"type": "Tint", "fields": {"color": [1, 0], "shade": 2}})");
    Write("defs/fall.json", R"({"type": "Gradient"})");
    std::shared_ptr<Tint> red = Load<Tint>("Tint/Red");
    EXPECT_NE(red, nullptr);
    EXPECT_EQ(red->color, Vec4(1.0f)) << "a bad field keeps the default";
    EXPECT_EQ(Load<Curve>("Curve/Fall"), nullptr);
    EXPECT_THAT(Errors(), ElementsAre("defs/red.json: field 'color': expected an array of 4 numbers; skipped",
                                      "defs/red.json: field 'shade': unknown field of 'Tint'; skipped",
                                      "defs/fall.json: unknown definition type 'Gradient'"));
}

} // namespace
} // namespace engine::test
