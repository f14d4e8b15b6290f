/*
 * Gives each asset test a fresh temporary assets directory and a started run that reads from it,
 * and removes both afterwards. Tests put files there through Write, then judge a load by the error
 * lines in the log, by a search through the scene, and by a journal that Probe fills as it wakes
 * and is destroyed. The journal is shared by the whole process and outlives a fixture, so the
 * constructor empties it.
 */
#include "tests/assets/TestTypes.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace engine::test {

std::vector<std::string>& Probe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Awake() {
    Journal().push_back("awake " + gameObject().Name());
}
void Probe::OnDestroy() {
    Journal().push_back("destroy " + gameObject().Name());
}

void RegisterTestTypes() {
    ComponentRegistry::Instance().Register<Probe>();
    DefinitionRegistry::Instance().Register<Curve>();
    DefinitionRegistry::Instance().Register<Tint>();
}

AssetsFixture::AssetsFixture() {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running side by side apart, and the counter does so for
    // fixtures within one process.
    base_ = std::filesystem::temp_directory_path() /
            ("ta-assets-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    root_ = base_ / "assets";
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(root_);
    RegisterTestTypes();
    Probe::Journal().clear();
    Log::SetConsoleEnabled(false);
    rig = std::make_unique<testrig::Rig>(testrig::Services{.assetsRoot = root_.string()});
    StartRun();
}

AssetsFixture::~AssetsFixture() {
    rig.reset();
    Log::SetConsoleEnabled(true);
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(base_, ec);
}

void AssetsFixture::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> AssetsFixture::Errors() const {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error) lines.push_back(line.message);
    return lines;
}

GameObject* AssetsFixture::Find(Scene& scene, const std::string& name) const {
    // An explicit stack instead of recursion, so a chain 100,000 objects deep cannot overflow the
    // call stack. If several objects share the name, the first one popped wins.
    std::vector<GameObject*> stack(scene.Roots().begin(), scene.Roots().end());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (object->Name() == name) return object;
        for (Transform* child : object->transform().Children())
            stack.push_back(&child->gameObject());
    }
    return nullptr;
}

} // namespace engine::test
