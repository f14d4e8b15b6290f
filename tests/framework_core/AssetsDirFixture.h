#pragma once
// A world with an asset system over a fresh temporary assets directory, for tests that load
// scenes through the catalogue. Frames are 1/8 s so timings come out exact.
#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/CoreRuntimeComponents.h"
#include "tests/support/TestRig.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace TolvaneFramework::Core::Testing {

class AssetsDirFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f;

    // The asset system, and whatever else a test asks for.
    explicit AssetsDirFixture(testrig::Services services = {}) {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("ta-framework-core-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        services.assetsRoot = root_.string();
        rig = std::make_unique<testrig::Rig>(services);
        RegisterCoreRuntimeComponents();
        world = &rig->World();
        assets = &rig->Assets();
    }
    ~AssetsDirFixture() override {
        rig.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Writes a file below the assets directory.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Writes scenes/<key>.json with the given objects array and lists every such key in the catalogue.
    void WriteScene(const std::string& key, const std::string& objects) {
        Write("scenes/" + key + ".json", R"({"objects": )" + objects + "}");
        sceneKeys_.push_back(key);
        std::string entries;
        for (const std::string& k : sceneKeys_)
            entries += (entries.empty() ? "" : ", ") + ("\"" + k + "\": \"scenes/" + k + ".json\"");
        Write("catalogue.json", R"({"scenes": {)" + entries + "}}");
    }

    // A fresh World and asset system over the same directory and services, which read its files anew.
    void Restart() {
        rig->Runtime().Stop();
        world = &rig->Runtime().Start();
        assets = &rig->Assets();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(kFrame);
    }
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (engine::Scene* scene : world->LoadedScenes())
            names.push_back(scene->Name());
        return names;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error) lines.push_back(line.message);
        return lines;
    }

    const std::filesystem::path& Root() const { return root_; }

    engine::LogCapture log;
    std::unique_ptr<testrig::Rig> rig;
    engine::World* world = nullptr;
    engine::Assets* assets = nullptr;

private:
    std::filesystem::path root_;
    std::vector<std::string> sceneKeys_;
};

} // namespace TolvaneFramework::Core::Testing
