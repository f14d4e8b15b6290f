#pragma once
// A world with an asset system over a fresh temporary assets directory, for the render tests that
// read their types from data.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/TestRig.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace engine::rendertest {

class RenderAssetsDir : public ::testing::Test {
protected:
    RenderAssetsDir() {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("ta-render-data-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        rig = std::make_unique<testrig::Rig>(testrig::Services{.assetsRoot = root_.string()});
        RegisterEngineRenderTypes();
        world = &rig->World();
        assets = &rig->Assets();
    }
    ~RenderAssetsDir() override {
        rig.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    // Runs one frame, in which operations started before it complete.
    void Step() { world->Step(1.0f / 60.0f); }

    LogCapture log;
    std::unique_ptr<testrig::Rig> rig;
    World* world = nullptr;
    Assets* assets = nullptr;

private:
    std::filesystem::path root_;
};

} // namespace engine::rendertest
