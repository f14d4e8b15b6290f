#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <exception>

namespace engine {

bool RoutineHandle::IsRunning() const {
    World* world = World::CurrentOrNull();
    return id != 0 && world && world->IsRoutineRunning(id);
}

void Routine::promise_type::unhandled_exception() {
    // Nothing is thrown to callers: the routine ends with an error line.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("Routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
    if (state) state->finished = true;
}

} // namespace engine
