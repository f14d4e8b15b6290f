#pragma once
// The persisted debug switch, stored as 1 (on) or 0 (off); any other stored number reads as off.
namespace TolvaneFramework::Core::Runtime {

class TzDebugSettings {
public:
    TzDebugSettings() = delete;

    static constexpr const char* kIsDebugKey = "Tz_IsDebug";

    static bool IsDebug();
    // Writes 1 or 0; switching off keeps the key.
    static void SetIsDebug(bool isDebug);
};

} // namespace TolvaneFramework::Core::Runtime
