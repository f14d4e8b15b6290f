/*
 * Enabled lights queue in their world's list in enabling order, so disabling the main light hands
 * the role to the next one, and enabling it again puts it last.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/EnabledList.h"

namespace engine {

Light* Light::Main(const World& world) {
    const auto& lights = EnabledList<Light>::Of(world);
    return lights.empty() ? nullptr : lights.front();
}

Vec3 Light::Direction() const {
    return transform().Forward();
}

void Light::OnEnable() {
    EnabledList<Light>::Add(this);
}
void Light::OnDisable() {
    EnabledList<Light>::Remove(this);
}
Light::~Light() {
    EnabledList<Light>::Remove(this);
}

} // namespace engine
