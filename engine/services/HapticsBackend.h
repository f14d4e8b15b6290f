#pragma once
// What actually makes the device vibrate; Haptics forwards to one of these.
namespace engine {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // One short, light tap.
    virtual void LightImpact() = 0;
};

} // namespace engine
