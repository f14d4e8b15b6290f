#include "framework/economy/EconomyElement.h"

#include "engine/services/PreferenceStore.h"

namespace TolvaneFramework::Economy::Runtime {

int EconomyElement::ElementAmount() {
    // A read never writes: nothing reaches the store until a balance is set.
    if (_amount == -1) _amount = engine::PreferenceStore::Current().GetInt(StoreKey(), defaultValue);
    return _amount;
}

void EconomyElement::SetElementAmount(int value) {
    _amount = value;
    engine::PreferenceStore::Current().SetInt(StoreKey(), value);
    OnAmountChanged.Invoke(_amount);
}

} // namespace TolvaneFramework::Economy::Runtime
