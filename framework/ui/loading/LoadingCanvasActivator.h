#pragma once
// The loading curtain: a full-screen image whose material's "_CircleRadius" is animated to min to
// close it and to max to open it, in answer to LoadingCanvasRequestEventChannel requests. Each
// animation lasts SceneLoader::LoadingDuration, so a closing curtain is shut when the loader loads.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

#include <memory>

namespace TolvaneFramework::UI::Runtime::Loading {

class LoadingCanvasActivator : public engine::Behaviour {
public:
    enum class Status : int {
        Visible = 0,         // closed, covering the screen
        UnVisible = 1,       // open; the object is switched off
        InLerpVisible = 2,   // closing
        InLerpUnVisible = 3, // opening
    };

    static constexpr const char* kRadiusProperty = "_CircleRadius";

    static void Describe(engine::TypeBuilder<LoadingCanvasActivator>& t);

    // Takes a private copy of the material, hands it to the background and subscribes for requests.
    void Awake() override;

    Status LoadingStatus() const { return loadingStatus; }
    // The curtain's own material (the private copy after creation).
    const std::shared_ptr<engine::Material>& CurtainMaterial() const { return m; }

    float min = 0.0f; // radius when fully closed
    float max = 1.0f; // radius when fully open
    engine::Weak<engine::Image> background;
    std::shared_ptr<engine::Material> m;
    Status loadingStatus = Status::Visible;

private:
    // b true: close the curtain; false: open it.
    void LoadingCanvasRequestEventChannelOnOnRequest(bool b);
    engine::Routine Activate(bool b);
    // The loading duration, a negative one read as 0 (reported once per curtain).
    float Duration();
    float Radius() const;
    void SetRadius(float value);

    bool negativeDurationReported_ = false;
};

} // namespace TolvaneFramework::UI::Runtime::Loading
