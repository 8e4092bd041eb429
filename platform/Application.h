#pragma once
// Application-wide services of the platform: ending the program at once, reporting an error to the
// user, and the executable's own path.

#include <functional>
#include <string>

namespace Platform {

// Ends the program at once with exit status 0 after the registered shut-down steps, newest first.
[[noreturn]] void EndProgram();
void AtProgramEnd(std::function<void()> shutdownStep);

// Shows the message in the platform's standard error box (a modal window with its own event loop).
// Tests replace the box with a reporter of their own; an empty function restores the box.
void ReportError(const std::string& message);
void SetErrorReporter(std::function<void(const std::string&)> reporter);

// The running executable's full path.
std::string ExecutablePath();

}  // namespace Platform
