// libFuzzer entry for fuzz::CatalogueFile.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::CatalogueFile(data, size);
}
