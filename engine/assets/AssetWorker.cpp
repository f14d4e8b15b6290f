#include "engine/assets/AssetWorker.h"

#include <algorithm>

namespace engine {

namespace {
// The job's captures (a read's whole parse tree, say) go when it returns, before its future is ready:
// the task otherwise keeps them until the thread drops it, and a thread that lags frees them, with
// thousands of heap calls, while the game has moved on to its next frames.
std::packaged_task<void()> ReleasingWhenDone(std::function<void()> job) {
    return std::packaged_task<void()>([job = std::move(job)]() mutable {
        std::function<void()> run;
        run.swap(job); // a move may leave a small job's copy behind
        run();
    });
}
} // namespace

#ifdef TA_ASSET_WORKER_INLINE
// A browser page without threads reads on the main thread: each job runs as it is queued, and its
// future is ready at once.
AssetWorker::AssetWorker() = default;

AssetWorker::~AssetWorker() = default;

std::future<void> AssetWorker::Submit(int, std::function<void()> job) {
    std::packaged_task<void()> task = ReleasingWhenDone(std::move(job));
    std::future<void> done = task.get_future();
    task();
    return done;
}

void AssetWorker::Run() {}
#else
AssetWorker::AssetWorker() : thread_([this] { Run(); }) {}

AssetWorker::~AssetWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::future<void> AssetWorker::Submit(int priority, std::function<void()> job) {
    std::packaged_task<void()> task = ReleasingWhenDone(std::move(job));
    std::future<void> done = task.get_future();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Job{priority, nextOrder_++, std::move(task)});
    }
    wake_.notify_one();
    return done;
}

void AssetWorker::Run() {
    for (;;) {
        std::packaged_task<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            auto next = std::min_element(queue_.begin(), queue_.end(), [](const Job& a, const Job& b) {
                return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
            });
            task = std::move(next->task);
            queue_.erase(next);
        }
        task();
    }
}

#endif

} // namespace engine
