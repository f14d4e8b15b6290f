#pragma once
// One currency as a definition asset: its name, icon and default value, and its balance, read from
// the preference store on first use and cached here for as long as the asset is loaded.
#include "engine/assets/DefinitionRegistry.h"
#include "engine/core/Event.h"

#include <string>

namespace TolvaneFramework::Economy::Runtime {

class EconomyElement : public engine::DefinitionAsset {
public:
    static void Describe(engine::DefinitionBuilder<EconomyElement>& d) {
        d.Field("icon", &EconomyElement::icon)
            .Field("elementName", &EconomyElement::elementName)
            .Field("defaultValue", &EconomyElement::defaultValue);
    }

    // The preference key prefix; the element's name follows it directly.
    static constexpr const char* kKeyPrefix = "EconomyElement_";

    // Sprite key of the currency's picture.
    std::string icon;
    // Unique name of element.
    std::string elementName;
    // Default/start value for element.
    int defaultValue = 0;

    // Raised with the new balance whenever the balance is set.
    engine::Event<int> OnAmountChanged;

    int DefaultValue() const { return defaultValue; }
    const std::string& ElementName() const { return elementName; }
    const std::string& Icon() const { return icon; }

    // The balance; the first read (and every read while it is -1) asks the store, with the default.
    int ElementAmount();
    // Caches and stores the balance, then raises OnAmountChanged.
    void SetElementAmount(int value);

    // "EconomyElement_" + elementName.
    std::string StoreKey() const { return kKeyPrefix + elementName; }

private:
    // -1: not read from the store yet.
    int _amount = -1;
};

} // namespace TolvaneFramework::Economy::Runtime
