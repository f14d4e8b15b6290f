/*
 * Holds the warning outside the templates, so the listener header can report it without including
 * the engine's log header.
 */
#include "framework/detection/DetectionLog.h"

#include "engine/core/Log.h"

namespace TolvaneFramework::Detection::Runtime {

void LogNoDetectorToClear(std::string_view objectName) {
    engine::Log::Warning("Detection listener on '{}': no detector to clear; nothing done", objectName);
}

} // namespace TolvaneFramework::Detection::Runtime
