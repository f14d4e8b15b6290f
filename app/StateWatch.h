#pragma once
// Follows the gameplay state announcements on GameplayStateChangeEventChannel::OnStateChange for the
// host: every announcement goes to the listener by its GameplayStates name.
#include "framework/core/states/GameplayStates.h"

#include <functional>
#include <string>

namespace app {

class StateWatch {
public:
    using Listener = std::function<void(const std::string& stateName)>;

    // Subscribes at once; unsubscribes when destroyed.
    explicit StateWatch(Listener listener);
    ~StateWatch();
    StateWatch(const StateWatch&) = delete;
    StateWatch& operator=(const StateWatch&) = delete;

    // The last state announced, or "none".
    const std::string& LastState() const { return last_; }

private:
    void OnStateChange(TolvaneFramework::Core::Runtime::States::Gameplay::GameplayStates state);

    Listener listener_;
    std::string last_ = "none";
};

} // namespace app
