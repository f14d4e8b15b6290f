#pragma once
// A directional light shining along its object's +z, with the ambient light of the scene. The renderer
// lights with the main light (the first enabled one); without any it uses a soft default from above.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {

class World;

class Light final : public Behaviour {
public:
    static void Describe(TypeBuilder<Light>& t) {
        t.Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("ambientColor", &Light::ambientColor);
    }

    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 0.62f;
    Color ambientColor{0.44f, 0.47f, 0.53f, 1.0f};

    // The first enabled light of the world, or nullptr.
    static Light* Main(const World& world);
    // The direction the light travels in (the object's forward).
    Vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

} // namespace engine
