// The worker's jobs: what a job holds goes when the job returns, so a thread that lags behind cannot
// free it later while the game runs its frames.
#include "engine/assets/AssetWorker.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

TEST(AssetWorker, AJobsCapturesAreReleasedBeforeItsFutureIsReady) {
    engine::AssetWorker worker;
    for (const bool throws : {false, true}) {
        auto held = std::make_shared<int>(7);
        std::weak_ptr<int> watch = held;
        std::future<void> done = worker.Submit(0, [held = std::move(held), throws] {
            if (throws) throw std::runtime_error("unreadable");
        });
        done.wait();
        EXPECT_TRUE(watch.expired()) << (throws ? "throwing job" : "job");
        if (throws) {
            EXPECT_THROW(done.get(), std::runtime_error);
        } else {
            EXPECT_NO_THROW(done.get());
        }
    }
}

} // namespace
