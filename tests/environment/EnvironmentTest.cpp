// Run through ctest, a test program sees every variable the suite sets, not only the first of them.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

struct SuiteVariable {
    const char* name;
    std::string expected;
};

TEST(EnvironmentTest, CtestSetsEveryVariableOfTheSuite) {
    const SuiteVariable variables[] = {
        {"SDL_VIDEODRIVER", "offscreen"},
        {"TA_SOURCE_DIR", TA_BUILT_SOURCE_DIR},
    };
    for (const SuiteVariable& variable : variables) {
        const char* value = std::getenv(variable.name);
        ASSERT_NE(value, nullptr) << variable.name << " is not set (run the test through ctest)";
        EXPECT_EQ(value, variable.expected) << variable.name;
    }
}

} // namespace
