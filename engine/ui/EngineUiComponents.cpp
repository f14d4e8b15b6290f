#include "engine/ui/EngineUiComponents.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RegisterEngineUiComponents() {
    RegisterEngineRenderTypes();
    ComponentRegistry::Instance().Register<Canvas>("Canvas");
    ComponentRegistry::Instance().Register<Image>("Image");
    ComponentRegistry::Instance().Register<RectTransform>("RectTransform");
    ComponentRegistry::Instance().Register<Joystick>("Joystick");
}

} // namespace engine
