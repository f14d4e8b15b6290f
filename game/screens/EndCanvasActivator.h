#pragma once
// The end screen: hidden until Win or Lose is announced, then shown with every visual slot filled for
// the result the state setter holds, and the sun-burst shown only on success.
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/states/GameplayStates.h"

#include <string>
#include <vector>

namespace TolvaneFramework::UI::Runtime::Settings::End {

class EndCanvasActivator : public engine::Behaviour {
public:
    using GameplayStates = Core::Runtime::States::Gameplay::GameplayStates;

    // One slot of the end screen: entry 0 for success, entry 1 for failure.
    struct EndData {
        std::vector<std::string> texts;
        std::vector<std::string> sprites; // sprite keys
        engine::Weak<engine::Image> image;
        engine::Weak<engine::Text> textVisual;

        // Gives image and textVisual the entry for the result; the text gets a "!".
        void SetVisuals(bool isSuccess);

    private:
        static int GetStatusByIndex(bool isSuccess) { return isSuccess ? 0 : 1; }
    };

    static void Describe(engine::TypeBuilder<EndCanvasActivator>& t) {
        t.Field("visuals", &EndCanvasActivator::visuals).Field("sunBurst", &EndCanvasActivator::sunBurst);
    }

    std::vector<EndData> visuals;
    engine::Weak<engine::Image> sunBurst;

    // Shows or hides the screen; showing fills every slot for the current result.
    void Init(bool isActive);

    // Subscribes to the state channel and hides the screen.
    void Awake() override;
    void OnDestroy() override;

    void GameplayStateChangeEventChannelOnOnStateChange(GameplayStates state);
};

} // namespace TolvaneFramework::UI::Runtime::Settings::End

namespace engine {

// {"texts": [...], "sprites": [...], "image": <reference>, "textVisual": <reference>}.
template <> struct FieldTraits<TolvaneFramework::UI::Runtime::Settings::End::EndCanvasActivator::EndData> {
    using EndData = TolvaneFramework::UI::Runtime::Settings::End::EndCanvasActivator::EndData;
    static void Copy(EndData& target, const EndData& source, const CloneMap& map);
    static bool Read(EndData& target, const FieldValue& value, FieldReader& reader);
};

} // namespace engine
