#pragma once
// Lets a developer cycle through a list of virtual cameras with the C key: the raised camera has
// priority 1, every other one 0.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <vector>

class CameraSwapper : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CameraSwapper>& t) {
        t.Field("cameras", &CameraSwapper::cameras).Field("index", &CameraSwapper::index);
    }

    std::vector<engine::Weak<engine::VirtualCamera>> cameras; // at least one
    int index = 0;                                            // the camera raised now

    // Lowers every camera but the one at index, then raises that one (an index outside the list is
    // wrapped into it, with a warning).
    void Awake() override;
    // On the frame C goes down: lowers the raised camera and raises the next, wrapping round.
    void Update() override;

private:
    void SetPriority(int position, int priority) const;
};
