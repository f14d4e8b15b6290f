#pragma once
// The handle of an asynchronous asset operation: done flag, status, result,
// the exception of a failure and completion call-backs. Copies share one state.
// Completion happens on the main thread, at the start of a frame.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

template <class T> class AsyncOperation {
public:
    using Callback = std::function<void(const AsyncOperation&)>;

    // An empty handle: not valid, never done.
    AsyncOperation() = default;
    // A fresh operation in progress (the producer's side).
    static AsyncOperation Start() {
        AsyncOperation op;
        op.state_ = std::make_shared<State>();
        return op;
    }

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->done; }
    AsyncOperationStatus Status() const { return state_ ? state_->status : AsyncOperationStatus::None; }
    // The value of a succeeded operation; a default value otherwise.
    const T& Result() const {
        static const T none{};
        return state_ ? state_->result : none;
    }
    // The failure of a failed operation, nullptr otherwise.
    const std::exception* OperationException() const {
        return state_ && state_->exception ? &*state_->exception : nullptr;
    }
    std::string ErrorText() const {
        return OperationException() ? OperationException()->what() : std::string();
    }

    // Runs `callback` when the operation completes; at once when it already has.
    void Completed(Callback callback) const {
        if (!state_) return;
        if (state_->done)
            callback(*this);
        else
            state_->callbacks.push_back(std::move(callback));
    }

    // The producer's side: finish once, then run the call-backs in the order they were added.
    void Succeed(T result) const { Finish(AsyncOperationStatus::Succeeded, std::move(result), std::nullopt); }
    void Fail(const std::string& error) const {
        Finish(AsyncOperationStatus::Failed, T{}, std::runtime_error(error));
    }

private:
    struct State {
        bool done = false;
        AsyncOperationStatus status = AsyncOperationStatus::None;
        T result{};
        std::optional<std::runtime_error> exception;
        std::vector<Callback> callbacks;
    };

    void Finish(AsyncOperationStatus status, T result, std::optional<std::runtime_error> exception) const {
        if (!state_ || state_->done) return;
        state_->done = true;
        state_->status = status;
        state_->result = std::move(result);
        state_->exception = std::move(exception);
        // Call-backs may add call-backs; those run at once, as the operation is done.
        std::vector<Callback> callbacks = std::move(state_->callbacks);
        state_->callbacks.clear();
        for (Callback& callback : callbacks)
            callback(*this);
    }

    std::shared_ptr<State> state_;
};

} // namespace engine
