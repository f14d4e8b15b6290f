#pragma once
// A panel answering canvas-toggle requests: starts closed, hands every request to OnToggleRequest and,
// with useSetActiveToggleDefault, opens or closes itself on requests naming its prefix exactly.
#include "engine/core/Component.h"
#include "engine/ui/EditorEvent.h"
#include "engine/core/Reflection.h"

#include <string>

namespace TolvaneFramework::UI::Runtime::Settings {

class CanvasActivator : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CanvasActivator>& t) {
        t.Field("prefix", &CanvasActivator::prefix)
            .Field("useSetActiveToggleDefault", &CanvasActivator::useSetActiveToggleDefault)
            .Field("OnToggleRequest", &CanvasActivator::OnToggleRequest)
            .Method("SetActiveToggle", &CanvasActivator::SetActiveToggle);
    }

    std::string prefix;
    bool useSetActiveToggleDefault = false;
    engine::EditorEvent<const std::string&, bool> OnToggleRequest;

    // The channel handler: raises OnToggleRequest for every request.
    void ToggleIfYou(const std::string& requestPrefix, bool isActive);
    // Opens (isActive) or closes the panel when requestPrefix equals prefix exactly.
    void SetActiveToggle(const std::string& requestPrefix, bool isActive);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace TolvaneFramework::UI::Runtime::Settings
