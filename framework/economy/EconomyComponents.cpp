/*
 * Registers the economy's types with two shared registries, definition assets in one and
 * components in the other. A type added to the economy needs its own line here to be registered
 * along with the rest.
 */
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
    // Definitions are data assets, such as the currency that a holder's element field points to;
    // the components further down are the behaviours that work with them.
    definitions.Register<EconomyElement>();
    definitions.Register<EconomyElementsSettings>();
    engine::ComponentRegistry& components = engine::ComponentRegistry::Instance();
    components.Register<EconomyElementHolder>();
    components.Register<EconomyElementShower>();
    components.Register<EconomyElementRewardTriggerBase>();
    components.Register<UI::EconomyElementRewardSpawner>();
}

} // namespace TolvaneFramework::Economy
