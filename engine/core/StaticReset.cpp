/*
 * Collects reset functions and runs them in registration order; the function-local list is built
 * on first use, before anything is added.
 */
#include "engine/core/Event.h"

namespace engine {
namespace {
std::vector<StaticReset::ResetFunction>& Resets() {
    static std::vector<StaticReset::ResetFunction> resets;
    return resets;
}
} // namespace

void StaticReset::Register(ResetFunction reset) { Resets().push_back(reset); }

void StaticReset::ResetAll() {
    for (ResetFunction reset : Resets()) reset();
}

} // namespace engine
