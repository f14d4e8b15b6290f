#pragma once
// Log lines shared by every instantiation of the detection templates.
#include <string_view>

namespace TolvaneFramework::Detection::Runtime {

// A listener asked to clear its detector's list while it has no detector.
void LogNoDetectorToClear(std::string_view objectName);

} // namespace TolvaneFramework::Detection::Runtime
