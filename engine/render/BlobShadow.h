#pragma once
// A soft dark disc on the ground (y = 0) under its object, fading as the object rises and gone once it
// has sunk below the ground. Only objects that carry one get a disc (the cars' templates do).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {

class BlobShadow final : public Behaviour {
public:
    static void Describe(TypeBuilder<BlobShadow>& t) {
        t.Field("radius", &BlobShadow::radius)
            .Field("opacity", &BlobShadow::opacity)
            .Field("offset", &BlobShadow::offset);
    }

    static constexpr float kDefaultRadius = 0.85f;
    static constexpr float kDefaultOpacity = 0.35f;
    // Above this height the disc has faded away.
    static constexpr float kFadeHeight = 4.0f;

    float radius = kDefaultRadius; // world units, times the object's largest horizontal scale
    float opacity = kDefaultOpacity;
    Vec3 offset{0.0f}; // local offset of the disc's centre from the object

    // The disc's opacity for an object at that height above the ground: opacity at 0, none at
    // kFadeHeight and above, none once it has sunk half a unit below it.
    static float OpacityAtHeight(float opacity, float height);

    void OnEnable() override;
    void OnDisable() override;
    ~BlobShadow() override;
};

} // namespace engine
