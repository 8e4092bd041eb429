#pragma once

#include <thread>

namespace Platform {

// Fontconfig reads its configuration and its cache of every installed font on the first font anybody asks for:
// several milliseconds that the first text measurement would otherwise wait for. Started before the
// application object, this does that reading on a second thread while Qt connects to the display.
class FontConfigWarmUp {
public:
    FontConfigWarmUp() = default;
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;
    ~FontConfigWarmUp() { Wait(); }

    void Start();
    // Returns once fontconfig is ready; at once when it was never started.
    void Wait()
    {
        if (worker_.joinable()) worker_.join();
    }

private:
    std::thread worker_;
};

}  // namespace Platform
