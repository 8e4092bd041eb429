#pragma once

#include <functional>
#include <thread>

namespace Platform {

// One piece of start-up work done on a second thread while the user-interface thread goes on; whoever needs
// its result waits for it first. Going out of scope waits too, so that nothing it touches is freed under it.
class BackgroundTask {
public:
    BackgroundTask() = default;
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;
    ~BackgroundTask() { Wait(); }

    // Waits for the work started before, then starts this.
    void Start(std::function<void()> work)
    {
        Wait();
        worker_ = std::thread(std::move(work));
    }
    // Returns once the work is done; at once when none was started.
    void Wait()
    {
        if (worker_.joinable()) worker_.join();
    }

private:
    std::thread worker_;
};

}  // namespace Platform
