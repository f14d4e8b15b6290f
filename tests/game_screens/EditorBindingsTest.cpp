// The screens' operations bound in a scene file: a panel's toggle requests passed through with their
// (string, bool) arguments, and a button's click calling operations with one argument given in data.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EngineUiComponents.h"
#include "engine/ui/Image.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/settings/CanvasToggleEventChannel.h"
#include "game/screens/ScreensComponents.h"
#include "game/screens/UIPump.h"
#include "tests/support/TestRig.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using TolvaneFramework::UI::Runtime::Settings::CanvasToggleEventChannel;

// A "ref" names another object or component by its id, and may point further down the file, as the
// panel's does to object 4. A binding without "argument" receives the event's own values; one with
// it receives that value instead.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Panel", "components": [
    {"type": "CanvasActivator", "fields": {"prefix": "Settings", "OnToggleRequest": [
      {"target": {"ref": 1}, "component": "CanvasActivator", "method": "SetActiveToggle"},
      {"target": {"ref": 4}, "component": "ActiveSetter", "method": "SetActive", "argument": false}]}}]},
  {"id": 2, "name": "Prompt", "components": [{"type": "UIPump"}]},
  {"id": 3, "name": "Bar", "components": [
    {"type": "Image", "id": 30},
    {"type": "LevelProgressionVisualizer", "fields": {"fillImage": {"ref": 30}}}]},
  {"id": 4, "name": "Hint", "components": [{"type": "ActiveSetter"}]},
  {"id": 5, "name": "Button", "components": [{"type": "Button", "fields": {"onClick": [
    {"target": {"ref": 2}, "component": "UIPump", "method": "SetWaitForPumpSeconds", "argument": 0.25},
    {"target": {"ref": 3}, "component": "LevelProgressionVisualizer", "method": "SetFillAmount",
     "argument": 0.75}]}}]}
]})";

TEST(EditorBindings, ASceneFileBindsToggleRequestsAndOperationsWithOneArgument) {
    // The types named in the scene have to be registered before it is loaded.
    engine::RegisterEngineUiComponents();
    TolvaneFramework::UI::RegisterUiComponents();
    RegisterScreensComponents();
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("ta-bindings-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "scenes");
    // Each stream is a temporary that closes at the end of its statement, so the files are fully
    // written before anything reads them.
    std::ofstream(root / "catalogue.json") << R"({"scenes": {"S": "scenes/s.json"}})";
    std::ofstream(root / "scenes/s.json") << kScene;
    // The capture starts before the load so that errors raised while reading the scene are caught.
    engine::LogCapture log;
    testrig::Rig rig{{.assetsRoot = root.string()}};
    engine::World& world = rig.World();
    engine::Assets& assets = rig.Assets();
    auto load = assets.LoadSceneAsync("S", engine::LoadSceneMode::Additive);
    world.Step(0.02f);
    // The files are removed before the first ASSERT, which would leave the test early and the
    // folder behind. The load has had its frame by now.
    std::filesystem::remove_all(root);
    ASSERT_EQ(load.Status(), engine::AsyncOperationStatus::Succeeded);
    for (const auto& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
    engine::Scene& scene = *load.Result().GetScene();
    // Only the scene's root objects are searched. The cast on the last return gives both returns
    // the same type, which the lambda needs.
    auto find = [&](const char* name) {
        for (engine::GameObject* object : scene.Roots())
            if (object->Name() == name) return object;
        return static_cast<engine::GameObject*>(nullptr);
    };
    engine::GameObject* panel = find("Panel");
    ASSERT_FALSE(panel->ActiveSelf()) << "a panel starts closed";

    // The request's own prefix and flag reach SetActiveToggle; the hint gets the false from the data.
    CanvasToggleEventChannel::Invoke("Settings", true);
    EXPECT_TRUE(panel->ActiveSelf());
    // The request carried true, yet the hint is switched off, so the bound false took the place of
    // the request's arguments.
    EXPECT_FALSE(find("Hint")->ActiveSelf());
    CanvasToggleEventChannel::Invoke("Settings", false);
    EXPECT_FALSE(panel->ActiveSelf());

    // One click runs both bindings on different objects. The fill call also shows that the
    // visualizer's reference to image 30 was resolved, since the 0.75 is read from that image.
    find("Button")->GetComponent<engine::Button>()->Click();
    EXPECT_FLOAT_EQ(find("Prompt")->GetComponent<UIPump>()->waitForPumpSeconds, 0.25f);
    EXPECT_FLOAT_EQ(find("Bar")->GetComponent<engine::Image>()->fillAmount, 0.75f);
}

} // namespace
