/*
 * Reads, writes and advances one stored int, and derives the displayed number from it. A negative
 * number is replaced by 0 on reading, without writing to the store. The reading and advancing
 * paths share a per-World record of warnings already given, so repeated calls do not fill the log.
 */
#include "framework/core/save/LevelSave.h"

#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/core/WorldLocal.h"
#include "engine/services/PreferenceStore.h"

#include <climits>

namespace TolvaneFramework::Core::SaveData {
namespace {

// Each warning is given once a World: the level is read every time it is shown or reported.
struct Warned {
    bool belowZero = false;
    bool atLargest = false;
};
engine::PerWorld<Warned> g_warned;

void WarnBelowZero(int stored) {
    if (g_warned->belowZero) return;
    g_warned->belowZero = true;
    engine::Log::Warning("LevelSave: the stored level {} is below 0; read as 0", stored);
}

void WarnAtLargest() {
    if (g_warned->atLargest) return;
    g_warned->atLargest = true;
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

// Passes the number on as it is; a negative one would be read back by Level as 0.
void LevelSave::SetLevel(int level) {
    engine::PreferenceStore::Current().SetInt(kLevelKey, level);
}

int LevelSave::AdvanceLevel() {
    const engine::PreferenceFile::Sum sum = engine::PreferenceStore::Current().AddInt(kLevelKey, 1, 0);
    // The earlier number may be absent, so it is tested before it is compared.
    if (sum.stored && *sum.stored < 0) WarnBelowZero(*sum.stored);
    if (sum.saturated) WarnAtLargest();
    return sum.value;
}

int LevelSave::UILevel() {
    bool saturated = false;
    // A plain + 1 would overflow at the largest int; a Level of 4 shows 5, while INT_MAX stays
    // INT_MAX and sets saturated.
    const int shown = engine::SaturatingAdd(Level(), 1, saturated);
    if (saturated) WarnAtLargest();
    return shown;
}

} // namespace TolvaneFramework::Core::SaveData
