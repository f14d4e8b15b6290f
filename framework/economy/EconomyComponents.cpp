#include "framework/economy/EconomyComponents.h"

#include "engine/assets/DefinitionRegistry.h"
#include "engine/core/Reflection.h"
#include "framework/economy/EconomyElement.h"
#include "framework/economy/EconomyElementHolder.h"
#include "framework/economy/EconomyElementRewardTriggerBase.h"
#include "framework/economy/EconomyElementShower.h"
#include "framework/economy/EconomyElementsSettings.h"
#include "framework/economy/ui/EconomyElementRewardSpawner.h"

namespace TolvaneFramework::Economy {

void RegisterEconomyComponents() {
    using namespace Runtime;
    engine::DefinitionRegistry& definitions = engine::DefinitionRegistry::Instance();
    definitions.Register<EconomyElement>("EconomyElement");
    definitions.Register<EconomyElementsSettings>("EconomyElementsSettings");
    engine::ComponentRegistry& components = engine::ComponentRegistry::Instance();
    components.Register<EconomyElementHolder>("EconomyElementHolder");
    components.Register<EconomyElementShower>("EconomyElementShower");
    components.Register<EconomyElementRewardTriggerBase>("EconomyElementRewardTriggerBase");
    components.Register<UI::EconomyElementRewardSpawner>("EconomyElementRewardSpawner");
}

} // namespace TolvaneFramework::Economy
