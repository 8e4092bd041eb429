#include "Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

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

void EndProgram()
{
    auto& steps = ShutdownSteps();
    while (!steps.empty()) {
        auto step = std::move(steps.back());
        steps.pop_back();
        step();
    }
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
