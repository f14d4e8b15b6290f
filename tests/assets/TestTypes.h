#pragma once
// Component and definition types the asset tests load from data, and a
// fixture with a fresh assets directory, a world and an asset system.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EditorEvent.h"
#include "tests/support/TestRig.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {

struct Curve : DefinitionAsset {
    static void Describe(DefinitionBuilder<Curve>& d) {
        d.Field("values", &Curve::values).Field("next", &Curve::next);
    }
    std::vector<float> values;
    std::shared_ptr<Curve> next;
};

struct Tint : DefinitionAsset {
    static void Describe(DefinitionBuilder<Tint>& d) { d.Field("color", &Tint::color); }
    Vec4 color{1.0f};
};

// Records its lifecycle calls in a shared journal, by object name.
class Probe : public Behaviour {
public:
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("offset", &Probe::offset)
            .Field("other", &Probe::other)
            .Field("partner", &Probe::partner)
            .Field("anchor", &Probe::anchor)
            .Field("next", &Probe::next)
            .Field("curve", &Probe::curve)
            .Field("onPress", &Probe::onPress)
            .Field("onToggle", &Probe::onToggle)
            .Method("Hit", &Probe::Hit)
            .Method("SetFlag", &Probe::SetFlag)
            .Method("SetCount", &Probe::SetCount)
            .Method("SetSpeed", &Probe::SetSpeed)
            .Method("SetLabel", &Probe::SetLabel)
            .Method("Toggle", &Probe::Toggle);
    }
    void Awake() override;
    void OnDestroy() override;
    void Hit() { ++hits; }
    void SetFlag(bool value) { flag = value; }
    void SetCount(int value) { count = value; }
    void SetSpeed(float value) { speed = value; }
    void SetLabel(const std::string& value) { label = value; }
    void Toggle(const std::string& prefix, bool isActive) { label = prefix + (isActive ? " on" : " off"); }

    int count = 0;
    float speed = 1.0f;
    std::string label;
    Vec3 offset{0.0f};
    Weak<GameObject> other;
    Weak<Probe> partner;
    Weak<Transform> anchor;
    AssetReference next;
    std::shared_ptr<Curve> curve;
    EditorEvent<> onPress;
    EditorEvent<const std::string&, bool> onToggle;
    int hits = 0;
    bool flag = false;

    static std::vector<std::string>& Journal();
};

void RegisterTestTypes();

class AssetsFixture : public ::testing::Test {
protected:
    AssetsFixture();
    ~AssetsFixture() override;

    // Writes a file below the assets directory.
    void Write(const std::string& relative, const std::string& text) const;
    // Writes catalogue.json from sections, e.g. R"("scenes": {"A": "a.json"})".
    void WriteCatalogue(const std::string& sections) const { Write("catalogue.json", "{" + sections + "}"); }
    const std::filesystem::path& Root() const { return root_; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(1.0f / 60.0f);
    }
    std::vector<std::string> Errors() const;
    GameObject* Find(Scene& scene, const std::string& name) const;

    std::filesystem::path base_, root_;
    LogCapture log;
    // A fresh World and asset system over the same directory, which read its files anew.
    void StopRun() { rig->Runtime().Stop(); }
    void StartRun() {
        world = &rig->Runtime().Start();
        assets = &rig->Assets();
    }

    std::unique_ptr<testrig::Rig> rig;
    World* world = nullptr;
    Assets* assets = nullptr;
};

} // namespace engine::test
