#pragma once

#include "BackgroundTask.h"

class QWidget;

namespace Platform {

// A full-screen window's backing store is several megabytes of fresh shared memory. Left to be mapped in page
// by page under the first paint, it costs that paint tens of milliseconds on virtual machines, where the first
// touch of every page is expensive. This creates the store early and maps its memory in on a second thread
// while the rest of the start-up goes on.
class BackingStoreWarmUp {
public:
    // Creates the window's native window and its store at the window's present size; on window systems
    // whose store has no memory before the first paint, does nothing.
    void Start(QWidget& window);
    // Must come before anything paints into the store or replaces it.
    void Wait() { mapping_.Wait(); }

private:
    BackgroundTask mapping_;
};

}  // namespace Platform
