#pragma once
// Application-wide services of the platform: ending the program at once, reporting an error to the
// user, and the executable's own path.

#include <functional>
#include <string>

namespace Platform {

// Ends the program at once with exit status 0 after the registered shut-down steps, newest first.
[[noreturn]] void EndProgram();
void AtProgramEnd(std::function<void()> shutdownStep);
// Runs the registered shut-down steps, newest first, each once: where the program ends by returning from
// its message loop (its window closed) rather than through EndProgram.
void RunShutdownSteps();

// Shows the message in the platform's standard error box (a modal window with its own event loop).
// Tests replace the box with a reporter of their own; an empty function restores the box.
void ReportError(const std::string& message);
void SetErrorReporter(std::function<void(const std::string&)> reporter);
// Writes the message to standard error as one line, after the program's name: for an error that arises
// while the user is still reading an earlier one in the box. Line breaks and other control characters in
// it become spaces, so that one error is one line whatever a file name holds.
void ReportErrorLine(const std::string& message);

// The running executable's full path.
std::string ExecutablePath();

}  // namespace Platform
