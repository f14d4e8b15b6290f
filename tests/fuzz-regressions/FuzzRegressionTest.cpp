// Every input the fuzzers once crashed on, kept under a folder named after its entry point, is fed
// to that entry point again: each must end without a crash or a sanitizer report.
#include "fuzz/FuzzTargets.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Target = int (*)(const std::uint8_t*, std::size_t);

int ReplayAll(const std::string& folder, Target target) {
    int replayed = 0;
    fs::path dir = fs::path(TA_FUZZ_CASES_DIR) / folder;
    if (!fs::is_directory(dir)) return 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        ++replayed;
    }
    return replayed;
}

TEST(FuzzRegression, KeptScenesTemplatesCataloguesAndInputFilesLoadWithoutACrash) {
    ReplayAll("SceneFile", fuzz::SceneFile);
    ReplayAll("CatalogueFile", fuzz::CatalogueFile);
    ReplayAll("InputFile", fuzz::InputFile);
    // The real files are the seeds; they must pass too.
    EXPECT_GT(ReplayAll("../../assets/scenes", fuzz::SceneFile), 0);
    EXPECT_GT(ReplayAll("../../assets/templates", fuzz::SceneFile), 0);
}

} // namespace
