#include "Program.h"

#include "Application.h"
#include "Eingabe.h"
#include "FensterGraf.h"
#include "Framework.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

bool HasDisplay()
{
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

int RunProgram(int argc, char** argv)
{
    if (!HasDisplay()) {
        std::fprintf(stderr, "eclipsetiming needs a graphical display: set DISPLAY (an X server, e.g. Xvfb) "
                             "or QT_QPA_PLATFORM.\n");
        return 1;
    }
    QApplication application(argc, argv);
    StartFrameworkModules(Platform::ExecutablePath());
    FensterGraf::TGrundfenster window;
    Eingabe::TEingabeDialog dialog;
    window.ShowOnScreen();
    return application.exec();
}
