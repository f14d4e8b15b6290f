// Scene and template files: what a good file builds, and how each kind of bad
// input is reported (one error line naming file, object and field) and skipped.
#include "tests/assets/TestTypes.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::HasSubstr;

// Each test puts its own JSON behind the scene key "S" and inspects the operation that comes back.
// Tests that loop over cases load "S" again and again in one run, so they rely on the scene file
// being read anew for each load.
class SceneFileTest : public AssetsFixture {
protected:
    // Loads `text` as scenes/s.json additively and runs the completion frame.
    AsyncOperation<SceneInstance> LoadText(const std::string& text) {
        // "Other" is a second, valid scene, there to show that a load still works after "S" has
        // failed.
        WriteCatalogue(R"("scenes": {"S": "scenes/s.json", "Other": "scenes/other.json"})");
        Write("scenes/s.json", text);
        Write("scenes/other.json", R"({"objects": []})");
        auto op = assets->LoadSceneAsync("S", LoadSceneMode::Additive);
        Step();
        return op;
    }
};

// Objects and components share one set of ids: {"ref": 2} names the object Child, {"ref": 20}
// names its Probe, and a ref with "component" picks a component of the named object by type. Root
// refers to ids that appear later in the file, so references can be resolved only after the
// objects they name have been built.
constexpr const char* kGoodScene = R"({
  "objects": [
    {"id": 1, "name": "Root", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [
       {"type": "Probe", "id": 10, "fields": {
          "count": 7, "speed": 2.5, "label": "root", "offset": [0, 1, 0],
          "other": {"ref": 2}, "partner": {"ref": 20}, "anchor": {"ref": 2, "component": "Transform"},
          "onPress": [{"target": {"ref": 2}, "component": "Probe", "method": "Hit"}]}}
     ]},
    {"id": 2, "name": "Child", "parent": 1, "position": [0, 0, 1],
     "components": [{"type": "Probe", "id": 20, "enabled": false}]},
    {"id": 3, "name": "Sleeper", "active": false, "components": [{"type": "Probe"}]}
  ]
})";

TEST_F(SceneFileTest, GoodSceneBuildsObjectsFieldsAndReferences) {
    auto op = LoadText(kGoodScene);
    ASSERT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    Scene& scene = *op.Result().GetScene();
    // The roots are Root and Sleeper; Child hangs under Root.
    ASSERT_EQ(scene.Roots().size(), 2u);
    GameObject* root = Find(scene, "Root");
    GameObject* child = Find(scene, "Child");
    GameObject* sleeper = Find(scene, "Sleeper");
    ASSERT_TRUE(root && child && sleeper);

    EXPECT_EQ(root->Layer(), 3);
    EXPECT_EQ(child->transform().Parent(), &root->transform());
    EXPECT_NEAR(glm::distance(root->transform().Position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    // Local (0, 0, 1) under a parent turned to yaw 90 and scaled 2 lands 2 units along +x.
    EXPECT_NEAR(glm::distance(child->transform().Position(), Vec3(3, 2, 3)), 0.0f, 1e-4f);

    Probe* probe = root->GetComponent<Probe>();
    Probe* childProbe = child->GetComponent<Probe>();
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "root");
    EXPECT_EQ(probe->offset, Vec3(0, 1, 0));
    EXPECT_EQ(probe->other.Get(), child);
    EXPECT_EQ(probe->partner.Get(), childProbe);
    EXPECT_EQ(probe->anchor.Get(), &child->transform());
    EXPECT_FALSE(childProbe->enabled());
    // The listener's target is Child's Probe, which is disabled, and the call still reaches it.
    probe->onPress.Invoke();
    EXPECT_EQ(childProbe->hits, 1);

    // Awake ran for the active objects only; the switched-off one waits.
    EXPECT_FALSE(sleeper->ActiveSelf());
    // Child's Probe is disabled yet has woken: Awake follows the active state of the object, not
    // the enabled flag of the component. The parent wakes before its child.
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"awake Root", "awake Child"}));
}

// One row of a table of bad inputs. The scene member is a JSON fragment, not a whole file, and
// each test decides where it goes: as a component, as a field of a Probe, or as a key of an
// object.
struct BadCase {
    const char* name;
    const char* scene;
    const char* expected; // the one error line contains this
};

// Each problem is one line with file, object and field; the rest of the scene loads.
TEST_F(SceneFileTest, EachBadPieceIsOneErrorLineAndIsSkipped) {
    // Each fragment is a whole component of object A. The file holds just the ids 1 and 2, so 42
    // and 99 dangle, while a ref of 2 does resolve, but to object B, which is the wrong type for a
    // field that wants a Probe.
    const BadCase cases[] = {
        {"unknown component", R"({"type": "Nope"})",
         "scenes/s.json: object 'A' (id 1), component 'Nope': unknown component type; skipped"},
        {"unknown field", R"({"type": "Probe", "fields": {"cuont": 1}})",
         "scenes/s.json: object 'A' (id 1), component 'Probe', field 'cuont': unknown field; skipped"},
        {"wrong value type", R"({"type": "Probe", "fields": {"count": "three"}})",
         "scenes/s.json: object 'A' (id 1), component 'Probe', field 'count': expected a number; skipped"},
        {"dangling reference", R"({"type": "Probe", "fields": {"other": {"ref": 99}}})",
         "field 'other': dangling reference: nothing in the file has id 99; skipped"},
        {"reference to the wrong type", R"({"type": "Probe", "fields": {"partner": {"ref": 2}}})",
         "field 'partner': reference names an object of another type; skipped"},
        {"dangling listener",
         R"({"type": "Probe", "fields": {"onPress": [{"target": {"ref": 42}, "method": "Hit"}]}})",
         "field 'onPress': dangling reference: nothing in the file has id 42"},
        {"unknown listener operation",
         R"({"type": "Probe", "fields": {"onPress": [{"target": {"ref": 2}, "component": "Probe", "method": "Nope"}]}})",
         "field 'onPress': listener names unknown operation 'Nope'"},
        {"asset key leaving assets/", R"({"type": "Probe", "fields": {"next": "../../secret.json"}})",
         "field 'next': asset key '../../secret.json' refused: '..' leaves assets/; skipped"},
        {"unknown asset key", R"({"type": "Probe", "fields": {"next": "Nowhere"}})",
         "field 'next': unknown asset key 'Nowhere'; skipped"},
        {"unknown definition", R"({"type": "Probe", "fields": {"curve": "Curve/None"}})",
         "field 'curve': Unknown asset key 'Curve/None'"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Error lines pile up in the log over the whole test, so without this the count of one
        // would fail from the second case on.
        log.Clear();
        // The fragment follows a good Probe with count 5 on the same object, and B comes after
        // both. The two counts checked below therefore show that a bad component harms neither its
        // sibling nor the next object.
        std::string text = std::string(R"({"objects": [
            {"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"count": 5}}, )") +
                           c.scene + R"(]},
            {"id": 2, "name": "B", "components": [{"type": "Probe", "fields": {"count": 9}}]}]})";
        auto op = LoadText(text);
        ASSERT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
        // Stops the test unless there is exactly one line, which also guards the index below. The
        // expected text is matched as a substring because some rows leave out the file and object
        // prefix.
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_THAT(Errors()[0], HasSubstr(c.expected));
        Scene& scene = *op.Result().GetScene();
        EXPECT_EQ(Find(scene, "A")->GetComponent<Probe>()->count, 5);
        EXPECT_EQ(Find(scene, "B")->GetComponent<Probe>()->count, 9);
    }
}

// Listeners bound in data: the event's own arguments passed through, one argument of each kind given
// in data, or none. Each target object names what it was called with.
TEST_F(SceneFileTest, ListenersGetTheEventsArgumentsOrTheOneGivenInData) {
    // onPress passes no arguments and onToggle passes a string and a bool. Most listeners have a
    // target of their own, so a value that ends up on the wrong object shows; object 2 is bound to
    // both events.
    auto op = LoadText(R"({"objects": [
      {"id": 1, "name": "Source", "components": [{"type": "Probe", "fields": {
        "onPress": [{"target": {"ref": 2}, "component": "Probe", "method": "Hit"},
                    {"target": {"ref": 3}, "component": "Probe", "method": "SetFlag", "argument": true},
                    {"target": {"ref": 4}, "component": "Probe", "method": "SetCount", "argument": -7},
                    {"target": {"ref": 5}, "component": "Probe", "method": "SetSpeed", "argument": 0.25},
                    {"target": {"ref": 6}, "component": "Probe", "method": "SetLabel", "argument": "hello"}],
        "onToggle": [{"target": {"ref": 7}, "component": "Probe", "method": "Toggle"},
                     {"target": {"ref": 8}, "component": "Probe", "method": "SetLabel", "argument": "fixed"},
                     {"target": {"ref": 9}, "component": "Probe", "method": "SetSpeed", "argument": 3},
                     {"target": {"ref": 2}, "component": "Probe", "method": "Hit"}]}}]},
      {"id": 2, "name": "Void", "components": [{"type": "Probe"}]},
      {"id": 3, "name": "Bool", "components": [{"type": "Probe"}]},
      {"id": 4, "name": "Int", "components": [{"type": "Probe"}]},
      {"id": 5, "name": "Float", "components": [{"type": "Probe"}]},
      {"id": 6, "name": "String", "components": [{"type": "Probe"}]},
      {"id": 7, "name": "Passed", "components": [{"type": "Probe"}]},
      {"id": 8, "name": "FixedString", "components": [{"type": "Probe"}]},
      {"id": 9, "name": "WholeAsFloat", "components": [{"type": "Probe"}]}
    ]})");
    ASSERT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    Scene& scene = *op.Result().GetScene();
    auto probe = [&](const char* name) { return Find(scene, name)->GetComponent<Probe>(); };
    probe("Source")->onPress.Invoke();
    probe("Source")->onToggle.Invoke("Settings", true);
    // One hit comes from onPress and one from onToggle. An operation without parameters can be
    // bound to an event that passes some, and these are dropped.
    EXPECT_EQ(probe("Void")->hits, 2);
    EXPECT_TRUE(probe("Bool")->flag);
    EXPECT_EQ(probe("Int")->count, -7);
    EXPECT_FLOAT_EQ(probe("Float")->speed, 0.25f);
    EXPECT_EQ(probe("String")->label, "hello");
    // Toggle takes exactly what the event passes, so "Settings" and true arrive and become
    // "Settings on".
    EXPECT_EQ(probe("Passed")->label, "Settings on");
    // The argument given in data wins over the event's own: the event passed "Settings", and the
    // label is still "fixed".
    EXPECT_EQ(probe("FixedString")->label, "fixed");
    // The whole number 3 is accepted for a float. The reverse does not hold: the next test has 1.5
    // refused for an int.
    EXPECT_FLOAT_EQ(probe("WholeAsFloat")->speed, 3.0f);

    // A copy of the tree keeps each call's argument.
    GameObject* copy = world->Instantiate(*Find(scene, "Source"));
    // Source alone was copied, so its targets lie outside the copied tree and the copy's listeners
    // still call the original objects. That is why the original Passed changes its label to "Other
    // off".
    copy->GetComponent<Probe>()->onToggle.Invoke("Other", false);
    EXPECT_EQ(probe("Passed")->label, "Other off");
}

TEST_F(SceneFileTest, AListenerThatCannotTakeWhatItIsGivenIsOneErrorLineAndIsSkipped) {
    // Each fragment is one event field beside count 5 in A's only Probe, and its listener targets
    // B. An operation that takes one or more parameters needs either an event passing exactly
    // those types or, if it takes one, a fitting "argument".
    const BadCase cases[] = {
        {"arguments the event does not pass",
         R"("onPress": [{"target": {"ref": 2}, "component": "Probe", "method": "SetCount"}])",
         "field 'onPress': listener 'SetCount' takes (int) but the event passes (); give its one argument in "
         "\"argument\""},
        {"other arguments than the event's",
         R"("onToggle": [{"target": {"ref": 2}, "component": "Probe", "method": "SetFlag"}])",
         "listener 'SetFlag' takes (bool) but the event passes (string, bool)"},
        {"an argument of another kind",
         R"("onPress": [{"target": {"ref": 2}, "component": "Probe", "method": "SetCount", "argument": 1.5}])",
         "listener 'SetCount' takes (int), not the argument 1.5"},
        {"a string for a bool",
         R"("onPress": [{"target": {"ref": 2}, "component": "Probe", "method": "SetFlag", "argument": "yes"}])",
         "listener 'SetFlag' takes (bool), not the argument \"yes\""},
        {"an argument for an operation without one",
         R"("onPress": [{"target": {"ref": 2}, "component": "Probe", "method": "Hit", "argument": 1}])",
         "listener 'Hit' takes (), not one argument given in data"},
        {"one argument for an operation of two",
         R"("onPress": [{"target": {"ref": 2}, "component": "Probe", "method": "Toggle", "argument": "x"}])",
         "listener 'Toggle' takes (string, bool), not one argument given in data"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        auto op = LoadText(std::string(R"({"objects": [
            {"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"count": 5, )") +
                           c.scene + R"(}}]},
            {"id": 2, "name": "B", "components": [{"type": "Probe", "fields": {"count": 9}}]}]})");
        ASSERT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_THAT(Errors()[0], HasSubstr(c.expected));
        Scene& scene = *op.Result().GetScene();
        Probe* a = Find(scene, "A")->GetComponent<Probe>();
        // Raises both events to show that the refused listener was really left out. Had SetCount
        // been bound with 1.5 cut to a whole number, B's count would no longer be 9.
        a->onPress.Invoke();
        a->onToggle.Invoke("x", true);
        EXPECT_EQ(a->count, 5);
        EXPECT_EQ(Find(scene, "B")->GetComponent<Probe>()->count, 9);
    }
}

TEST_F(SceneFileTest, BadObjectKeysAreReportedAndTheObjectStillLoads) {
    // Each fragment is a key of object A, and B always names A as its parent. In the cycle case A
    // takes B as parent first, being first in the file, so it is B's link back to A that closes
    // the loop and is refused. That is why this line names B while the others name A.
    const BadCase cases[] = {
        {"dangling parent", R"("parent": 77)",
         "object 'A' (id 1), field 'parent': dangling reference: nothing in the file has id 77; left at the "
         "root"},
        {"parent cycle", R"("parent": 2)",
         "object 'B' (id 2), field 'parent': parenting to 1 would make a cycle"},
        {"bad position", R"("position": [1, 2])",
         "object 'A' (id 1), field 'position': expected an array of 3 numbers"},
        {"layer out of range", R"("layer": 40)", "object 'A' (id 1), field 'layer': a layer is 0 to 31"},
        {"unknown object key", R"("colour": 1)", "object 'A' (id 1): unknown key 'colour'; skipped"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        std::string text = std::string(R"({"objects": [{"id": 1, "name": "A", )") + c.scene +
                           R"(}, {"id": 2, "name": "B", "parent": 1}]})";
        auto op = LoadText(text);
        ASSERT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_THAT(Errors()[0], HasSubstr(c.expected));
        Scene& scene = *op.Result().GetScene();
        // The bad key is dropped and not the object. B is looked up too because it hangs under A,
        // or, in the cycle case, above it.
        EXPECT_TRUE(Find(scene, "A") && Find(scene, "B"));
    }
}

// A chain of objects each the parent of the next, listed root first or leaf first, and once closed
// into a ring through its root. Checking each parent for a cycle by walking up from it took time
// growing with the square of the depth (a 100,000-deep chain: over half a minute).
TEST_F(SceneFileTest, DeepParentChainsBuildInEitherOrderAndARingIsOpenedAtItsLastLink) {
    constexpr int kDepth = 100000;
    struct ChainCase {
        const char* name;
        bool leafFirst;
        bool ring;           // the first object's parent is the last: the file's last link is refused
        const char* root;    // the object left at the root
        const char* deepest; // and the one at the end of the chain
    };
    const ChainCase cases[] = {
        {"root first", false, false, "o1", "o100000"},
        {"leaf first", true, false, "o1", "o100000"},
        {"ring", false, true, "o100000", "o99999"},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        std::string text = R"({"objects": [)";
        for (int k = 1; k <= kDepth; ++k) {
            // k is the place in the file and i the object's number. Leaf first, k = 1 gives
            // o100000 and k = 100000 gives o1.
            int i = c.leafFirst ? kDepth + 1 - k : k;
            // An object's parent is the one numbered just below it. For o1 it is 0, meaning no
            // parent key is written, or o100000 in the ring. There, o1 goes under o100000, o2
            // under o1 and so on, until o100000 asks for o99999, which is by then its own
            // descendant. That link is refused, so o100000 stays at the root and o99999 ends up
            // deepest.
            int parent = i > 1 ? i - 1 : (c.ring ? kDepth : 0);
            // Doubled braces are literal braces to fmt. The comma goes before every object but the
            // first in the file, which is decided by k and not by i.
            text += fmt::format(R"({}{{"id": {}, "name": "o{}"{}}})", k > 1 ? "," : "", i, i,
                                parent ? fmt::format(R"(, "parent": {})", parent) : "");
        }
        auto op = LoadText(text + "]}");
        ASSERT_EQ(op.Status(), AsyncOperationStatus::Succeeded);
        if (c.ring) {
            ASSERT_EQ(Errors().size(), 1u);
            EXPECT_THAT(Errors()[0], HasSubstr("object 'o100000' (id 100000), field 'parent': parenting to "
                                               "99999 would make a cycle; left at the root"));
        } else {
            EXPECT_TRUE(Errors().empty());
        }
        Scene& scene = *op.Result().GetScene();
        ASSERT_EQ(scene.Roots().size(), 1u);
        EXPECT_EQ(scene.Roots()[0]->Name(), c.root);
        int depth = 1;
        Transform* end = &scene.Roots()[0]->transform();
        // Walks down in a loop, since recursion this deep could exhaust the stack. It stops at the
        // first object without exactly one child, so a branch or a gap in the chain shows as a
        // depth below 100,000.
        for (; end->ChildCount() == 1; ++depth)
            end = end->GetChild(0);
        EXPECT_EQ(depth, kDepth);
        EXPECT_EQ(end->gameObject().Name(), c.deepest);
        // The active state has to reach the very bottom of the chain, not just its first levels.
        EXPECT_TRUE(end->gameObject().ActiveInHierarchy());
        // Unloads this case's 100,000 objects before the next case builds as many again.
        assets->UnloadSceneAsync(op.Result());
        Step(2);
    }
}

TEST_F(SceneFileTest, NumberTooLargeForADoubleFailsTheLoadWithOneError) {
    // The largest double is about 1.8e308, so 1e999 cannot be held. An unknown key such as "x"
    // would otherwise cost one skipped line, but a number that fails to parse makes the whole file
    // unusable.
    auto op = LoadText("{\"objects\": [{\"id\": 1, \"name\": \"A\", \"x\": 1e999}]}");
    EXPECT_EQ(op.Status(), AsyncOperationStatus::Failed);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("scenes/s.json: invalid JSON: number overflow parsing '1e999'"));
}

TEST_F(SceneFileTest, InvalidJsonFailsTheLoadWithLineAndColumnAndTheRunGoesOn) {
    auto op = LoadText("{\"objects\": [\n  {\"id\": 1,\n   \"name\": oops}\n]}");
    EXPECT_EQ(op.Status(), AsyncOperationStatus::Failed);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("scenes/s.json: invalid JSON at line 3, column 12"));
    // A caller holding the operation gets the same text as the log.
    EXPECT_EQ(op.ErrorText(), Errors()[0]);
    // A failed load leaves no half-built scene behind, so the count is exactly 1 after the next
    // one succeeds.
    EXPECT_EQ(world->LoadedSceneCount(), 0);

    auto next = assets->LoadSceneAsync("Other", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(next.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(world->LoadedSceneCount(), 1);
}

// A value nested far deeper than any real file: walking or copying it level by level overflowed the
// stack, whichever kind of file held it.
std::string Nested(int levels) {
    // The brackets balance, so depth is the only thing wrong with the value.
    return std::string(levels, '[') + std::string(levels, ']');
}

// The column depends on what precedes the nested value. In the scene row 21 characters come first
// and the outer object is level 1, so the bracket in column 22 opens level 2 and level 257 opens
// in column 22 + 255 = 277. In the template row six levels are already open, and the first
// bracket, in column 69, is level 7: 69 + 250 = 319.
struct DeepCase {
    const char* kind;
    const char* file;   // below assets/, as the error line names it
    std::string text;   // the file's content
    const char* column; // where the 257th level opens
};

TEST_F(SceneFileTest, DeeplyNestedJsonInAnyFileFailsItsLoadWithOneErrorNamingTheFile) {
    const std::string deep = Nested(100000);
    const DeepCase cases[] = {
        {"scene", "scenes/deep.json", R"({"objects": [], "x": )" + deep + "}", "column 277"},
        {"template", "templates/deep.json",
         R"({"objects": [{"components": [{"type": "Probe", "fields": {"offset": )" + deep + "}}]}]}",
         "column 319"},
        {"definition", "defs/deep.json", R"({"type": "Curve", "fields": {"values": )" + deep + "}}",
         "column 294"},
        {"catalogue", "catalogue.json", R"({"scenes": )" + deep + "}", "column 267"},
    };
    for (const DeepCase& c : cases) {
        SCOPED_TRACE(c.kind);
        log.Clear();
        // The run is stopped before the files change and started after, so each case begins with a
        // run that has not yet read any catalogue.
        StopRun();
        WriteCatalogue(
            R"("scenes": {"DeepScene": "scenes/deep.json"}, "templates": {"DeepTemplate": "templates/deep.json"},
                          "definitions": {"DeepCurve": "defs/deep.json"})");
        // Has to come after WriteCatalogue: in the catalogue row this replaces the good catalogue
        // just written with the deep one.
        Write(c.file, c.text);
        StartRun();
        bool done = false;
        // Copied into a string so that the comparisons below compare text; on a const char* they
        // would compare addresses.
        std::string kind = c.kind;
        // Generic because each request hands its callback a different operation type. It sets the
        // flag whatever the outcome, so done shows that a failed load still completes.
        auto finish = [&](const auto&) { done = true; };
        if (kind == "scene") assets->LoadSceneAsync("DeepScene", LoadSceneMode::Additive).Completed(finish);
        if (kind == "template") assets->InstantiateAsync("DeepTemplate").Completed(finish);
        if (kind == "definition") assets->LoadAssetAsync<Curve>("DeepCurve").Completed(finish);
        if (kind == "catalogue") assets->InitializeAsync().Completed(finish);
        Step();
        EXPECT_TRUE(done);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_THAT(Errors()[0], HasSubstr(std::string(c.file) + ": invalid JSON at line 1, " + c.column +
                                           ": nested deeper than 256 levels"));
    }
}

TEST_F(SceneFileTest, FileWithoutObjectsArrayFailsTheLoad) {
    // The text is valid JSON, but the key is "object" and not "objects". Without that array there
    // is nothing to build, so the load fails instead of skipping a piece.
    auto op = LoadText(R"({"object": []})");
    EXPECT_EQ(op.Status(), AsyncOperationStatus::Failed);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("scenes/s.json: expected an object with an \"objects\" array"));
}

} // namespace
} // namespace engine::test
