#pragma once
// The click of a button: plays `sound` on every click of the button beside it, whatever else the
// click does.
#include "engine/audio/SoundEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

#include <memory>

namespace TolvaneFramework::UI::Runtime {

class ClickSound : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ClickSound>& t) {
        t.Field("sound", &ClickSound::sound).Field("volume", &ClickSound::volume);
    }

    std::shared_ptr<engine::SoundEffect> sound;
    float volume = 1.0f;

    // Finds the button and listens to its click.
    void Awake() override;
    void OnDestroy() override;

private:
    void ButtonClicked();

    engine::Weak<engine::Button> _button;
};

} // namespace TolvaneFramework::UI::Runtime
