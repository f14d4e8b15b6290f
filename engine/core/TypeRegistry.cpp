/*
 * Logs a name clash for the registry template, whose Add calls this just before overwriting the
 * earlier entry.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace engine {

void ReportSharedTypeName(std::string_view name) {
    Log::Error("Two types are registered under the name '{}'; data now gets the later one", name);
}

} // namespace engine
