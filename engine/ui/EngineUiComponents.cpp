#include "engine/ui/EngineUiComponents.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderTypes.h"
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
    RegisterEngineRenderTypes();
    ComponentRegistry::Instance().Register<Canvas>("Canvas");
    ComponentRegistry::Instance().Register<Image>("Image");
    ComponentRegistry::Instance().Register<RectTransform>("RectTransform");
    ComponentRegistry::Instance().Register<Joystick>("Joystick");
    ComponentRegistry::Instance().Register<Text>("Text");
    ComponentRegistry::Instance().Register<Button>("Button");
    ComponentRegistry::Instance().Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Instance().Register<JoystickView>("JoystickView");
}

} // namespace engine
