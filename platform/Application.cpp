#include "Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace Platform {

namespace {

std::vector<std::function<void()>>& ShutdownSteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

std::function<void(const std::string&)>& Reporter()
{
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

}  // namespace

void AtProgramEnd(std::function<void()> shutdownStep)
{
    ShutdownSteps().push_back(std::move(shutdownStep));
}

void RunShutdownSteps()
{
    auto& steps = ShutdownSteps();
    while (!steps.empty()) {
        auto step = std::move(steps.back());
        steps.pop_back();
        step();
    }
}

void EndProgram()
{
    RunShutdownSteps();
    std::fflush(nullptr);
    // Called from inside event handlers and nested dialog loops: leave at once, as the original system did,
    // rather than unwinding into code that would carry on.
    std::exit(0);
}

void ReportError(const std::string& message)
{
    if (Reporter()) {
        Reporter()(message);
        return;
    }
    QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox::critical(owner, QApplication::applicationName(), QString::fromLocal8Bit(message.c_str()));
    // Without a window manager nothing hands the activation back when the box closes; the program's
    // window would stay inactive and deaf to what waits for it to be active.
    if (owner != nullptr && owner->isVisible()) owner->activateWindow();
}

void ReportErrorLine(const std::string& message)
{
    std::string line = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationName().toStdString()
                                                               : std::string();
    if (line.empty()) line = "error";
    line += ": ";
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    line += '\n';
    // One write, so that lines of other processes sharing the stream cannot cut into it.
    std::size_t written = 0;
    while (written < line.size()) {
        const ::ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

void SetErrorReporter(std::function<void(const std::string&)> reporter)
{
    Reporter() = std::move(reporter);
}

std::string ExecutablePath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return path.string();
    return QCoreApplication::instance() != nullptr ? QCoreApplication::applicationFilePath().toStdString()
                                                   : std::string();
}

}  // namespace Platform
