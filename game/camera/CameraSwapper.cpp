/*
 * Switches between listed virtual cameras by changing their priorities. Awake brings index into
 * range and sets the starting priorities; on a key press Update moves index along. Both rely on
 * index naming the raised camera, since that is the one Update lowers.
 */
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
    const int count = static_cast<int>(cameras.size());
    if (index < 0 || index >= count) {
        // C++ remainders keep the sign of index, hence the added count: with 3 cameras, -1 becomes
        // 2 and 5 also becomes 2.
        const int wrapped = (index % count + count) % count;
        engine::Log::Warning("CameraSwapper on '{}': index {} is outside the {} cameras; camera {} is raised",
                             gameObject().Name(), index, count, wrapped);
        index = wrapped;
    }
    for (int i = 0; i < count; ++i)
        if (i != index) SetPriority(i, kLowered);
    SetPriority(index, kRaised);
}

void CameraSwapper::Update() {
    if (cameras.empty() || !engine::Input::KeyPressedThisFrame(kSwapKey)) return;
    const int count = static_cast<int>(cameras.size());
    // Lowering comes first, so a list of one camera ends with that camera raised again.
    SetPriority(index, kLowered);
    // The index may come from data; a negative one still lands in the list.
    index = ((index + 1) % count + count) % count;
    SetPriority(index, kRaised);
}

void CameraSwapper::SetPriority(int position, int priority) const {
    if (position < 0 || position >= static_cast<int>(cameras.size())) return;
    // An entry whose camera is gone is passed over.
    if (engine::VirtualCamera* camera = cameras[static_cast<std::size_t>(position)].Get())
        camera->SetPriority(priority);
}
