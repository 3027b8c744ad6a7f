#pragma once
// Work handed over from the ad network's worker thread to the game's main thread. Any thread
// posts; the network runs the queue at the start of each frame, in the order it was posted.
#include <functional>
#include <mutex>
#include <vector>

namespace ads {

class MainThreadExecutor {
  public:
    void post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }

    // Main thread only. Work posted while this runs waits for the next call (the next frame).
    std::size_t runPending() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(queue_);
        }
        for (auto& work : batch)
            if (work) work();
        return batch.size();
    }

    std::size_t pending() const {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace ads
