#pragma once
// One icon of the fly-in as the spawner keeps it: its rectangle, object and image, and the haptics
// flag of the stat it was last dressed by. Copied by value; the references read as none once the
// icon is destroyed.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace TolvaneFramework::Economy::Runtime::UI {

struct EconomyElementReward {
    engine::Weak<engine::RectTransform> rect;
    engine::Weak<engine::GameObject> object;
    engine::Weak<engine::Image> image;
    bool useHaptic = false;
};

} // namespace TolvaneFramework::Economy::Runtime::UI
