#include "framework/core/save/LevelSave.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/services/PreferenceStore.h"

#include <climits>

namespace TolvaneFramework::Core::SaveData {
namespace {

// Each warning is given once a run: the level is read every time it is shown or reported.
bool g_warnedBelowZero = false;
bool g_warnedAtLargest = false;
[[maybe_unused]] const bool g_resetRegistered = (engine::StaticReset::Register([] {
                                                     g_warnedBelowZero = false;
                                                     g_warnedAtLargest = false;
                                                 }),
                                                 true);

void WarnBelowZero(int stored) {
    if (g_warnedBelowZero) return;
    g_warnedBelowZero = true;
    engine::Log::Warning("LevelSave: the stored level {} is below 0; read as 0", stored);
}

void WarnAtLargest() {
    if (g_warnedAtLargest) return;
    g_warnedAtLargest = true;
    engine::Log::Warning("LevelSave: the level has reached the largest int, {}; it advances no further",
                         INT_MAX);
}

} // namespace

int LevelSave::Level() {
    const int stored = engine::PreferenceStore::Current().GetInt(kLevelKey, 0);
    if (stored >= 0) return stored;
    WarnBelowZero(stored);
    return 0;
}

void LevelSave::SetLevel(int level) {
    engine::PreferenceStore::Current().SetInt(kLevelKey, level);
}

int LevelSave::AdvanceLevel() {
    const engine::PreferenceFile::Sum sum = engine::PreferenceStore::Current().AddInt(kLevelKey, 1, 0);
    if (sum.stored && *sum.stored < 0) WarnBelowZero(*sum.stored);
    if (sum.saturated) WarnAtLargest();
    return sum.value;
}

int LevelSave::UILevel() {
    bool saturated = false;
    const int shown = engine::SaturatingAdd(Level(), 1, saturated);
    if (saturated) WarnAtLargest();
    return shown;
}

} // namespace TolvaneFramework::Core::SaveData
