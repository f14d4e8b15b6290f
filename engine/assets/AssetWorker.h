#pragma once
// One background thread that runs file reading and parsing jobs, the highest
// priority first, then in submission order (in a browser page without threads: each job at once).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// Emscripten without pthreads has no threads to start.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define TA_ASSET_WORKER_INLINE 1
#endif

namespace engine {

class AssetWorker {
public:
    AssetWorker();
    ~AssetWorker(); // jobs not yet begun are dropped
    AssetWorker(const AssetWorker&) = delete;
    AssetWorker& operator=(const AssetWorker&) = delete;

    // Queues a job; the future is ready when it has run (carrying any exception it threw) and what
    // the job held has been released, on the thread that ran it.
    std::future<void> Submit(int priority, std::function<void()> job);

private:
    struct Job {
        int priority;
        std::uint64_t order;
        std::packaged_task<void()> task;
    };
    void Run();

#ifndef TA_ASSET_WORKER_INLINE
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> queue_;
    std::uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    std::thread thread_;
#endif
};

} // namespace engine
