#include "engine/render/BlobShadow.h"

#include "engine/render/EnabledList.h"

namespace engine {

float BlobShadow::OpacityAtHeight(float opacity, float height) {
    // A car sits a little below its centre: a short dip under the floor still casts.
    if (height < -0.5f) return 0.0f;
    return opacity * (1.0f - math::Clamp01(height / kFadeHeight));
}

void BlobShadow::OnEnable() {
    EnabledList<BlobShadow>::Add(this);
}
void BlobShadow::OnDisable() {
    EnabledList<BlobShadow>::Remove(this);
}
BlobShadow::~BlobShadow() {
    EnabledList<BlobShadow>::Remove(this);
}

} // namespace engine
