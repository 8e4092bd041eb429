// GraphKernel's reading of the key queue, and the delay.
#include "GraphKernel.h"

#include "FensterGraf.h"

#include <chrono>

namespace GraphKernel {

std::int32_t ReadKey()
{
    std::string& queue = FensterGraf::KeyBuffer;
    if (queue.empty()) return 0;
    const auto code = static_cast<unsigned char>(queue.front());
    queue.erase(0, 1);
    return code;
}

bool KeyPressed()
{
    return !FensterGraf::KeyBuffer.empty();
}

void Delay(std::int32_t milliseconds)
{
    // A monotonic clock: a wait across midnight, or a change of the system time, lasts as long as asked.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (;;) {
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (elapsed > milliseconds) return;
    }
}

}  // namespace GraphKernel
