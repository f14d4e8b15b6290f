/*
 * Adds the interface's component types to the shared ComponentRegistry. EditorEvent looks up a
 * listener's component type and method there while reading data, so a type has to be registered
 * before data that names it as a listener is read.
 */
#include "engine/ui/EngineUiComponents.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/JoystickView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterEngineUiComponents() {
    ComponentRegistry::Instance().Register<Canvas>();
    ComponentRegistry::Instance().Register<Image>();
    ComponentRegistry::Instance().Register<RectTransform>();
    ComponentRegistry::Instance().Register<Joystick>();
    ComponentRegistry::Instance().Register<Text>();
    ComponentRegistry::Instance().Register<Button>();
    ComponentRegistry::Instance().Register<CanvasScaler>();
    ComponentRegistry::Instance().Register<JoystickView>();
}

} // namespace engine
