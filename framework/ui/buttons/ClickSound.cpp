/*
 * Plays a sound from its own listener on the button's click, without going through ButtonBase, so
 * it can sit beside a ButtonBase on the same object.
 */
#include "framework/ui/buttons/ClickSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace TolvaneFramework::UI::Runtime {

void ClickSound::Awake() {
    engine::Audio::Prepare(sound);
    _button = gameObject().GetComponent<engine::Button>();
    if (engine::Button* button = _button.Get())
        button->onClick.AddListener(engine::Handler<>::Of(this, &ClickSound::ButtonClicked));
    else
        engine::Log::Warning("ClickSound on '{}': no Button on its object; it never plays",
                             gameObject().Name());
}

void ClickSound::OnDestroy() {
    // The handler names the same object and method as the one added in Awake, so that the two
    // match.
    if (engine::Button* button = _button.Get())
        button->onClick.RemoveListener(engine::Handler<>::Of(this, &ClickSound::ButtonClicked));
}

void ClickSound::ButtonClicked() {
    // With no sound set, the click stays silent.
    if (sound) engine::Audio::Play(*sound, volume);
}

} // namespace TolvaneFramework::UI::Runtime
