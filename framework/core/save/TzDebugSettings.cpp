/*
 * Keeps a bool as an int in the preference store; the default of 0 makes it read off until
 * something is stored.
 */
#include "framework/core/save/TzDebugSettings.h"

#include "engine/services/PreferenceStore.h"

namespace TolvaneFramework::Core::Runtime {

bool TzDebugSettings::IsDebug() {
    return engine::PreferenceStore::Current().GetInt(kIsDebugKey, 0) == 1;
}

void TzDebugSettings::SetIsDebug(bool isDebug) {
    engine::PreferenceStore::Current().SetInt(kIsDebugKey, isDebug ? 1 : 0);
}

} // namespace TolvaneFramework::Core::Runtime
