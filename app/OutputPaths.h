#pragma once
// Output files that would destroy what the run reads: the input file, or the data directory's store
// files (the preference database and its journals, the SDK's event log).
#include "app/HostOptions.h"

#include <string>

namespace app {

// The error line for the first output (--trace, --record, --screenshot) that is the same file as the
// input file or a store file of dataDir, by file identity (links and other spellings included), or an
// empty string when there is none.
std::string OutputPathClash(const HostOptions& options, const std::string& dataDir);

} // namespace app
