#include "game/camera/CameraSwapper.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace {
constexpr const char* kSwapKey = "c";
constexpr int kRaised = 1;
constexpr int kLowered = 0;
} // namespace

void CameraSwapper::Awake() {
    if (cameras.empty()) {
        engine::Log::Warning("CameraSwapper on '{}': no cameras in the list; C does nothing",
                             gameObject().Name());
        return;
    }
    for (int i = 1; i < static_cast<int>(cameras.size()); ++i)
        SetPriority(i, kLowered);
    SetPriority(0, kRaised);
}

void CameraSwapper::Update() {
    if (cameras.empty() || !engine::Input::KeyPressedThisFrame(kSwapKey)) return;
    const int count = static_cast<int>(cameras.size());
    SetPriority(index, kLowered);
    // The index may come from data; a negative one still lands in the list.
    index = ((index + 1) % count + count) % count;
    SetPriority(index, kRaised);
}

void CameraSwapper::SetPriority(int position, int priority) const {
    if (position < 0 || position >= static_cast<int>(cameras.size())) return;
    if (engine::VirtualCamera* camera = cameras[static_cast<std::size_t>(position)].Get())
        camera->SetPriority(priority);
}
