// The animation's step procedure, its key commands and its pictures.
#include "Animation.h"

#include "Bitmap.h"
#include "FensterGraf.h"
#include "GraphKernel.h"
#include "ImageSave.h"
#include "SceneDrawing.h"
#include "Simulation.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace Simulation {

using namespace GraphKernel;

namespace {

std::string Digits(std::int32_t number, int width)
{
    std::string digits = std::to_string(number);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Anything already under that name, readable or not, a file or a link, counts as taken.
bool NameTaken(const std::string& name)
{
    std::error_code error;
    return std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found;
}

template <typename NameOf>
void SaveUpperHalf(NameOf nameOf)
{
    try {
        std::string name;
        do {
            if (PictureCount == std::numeric_limits<std::int32_t>::max())
                throw Platform::FileError("No free picture number is left in this directory.");
            ++PictureCount;
            name = nameOf(PicturePrefix, PictureCount);
        } while (NameTaken(name));
        ImageSave::SaveImage(name, 0, 0, MaxX(), MaxY() / 2);
    } catch (const Platform::FileError&) {
        // While the error is shown the timer goes on ticking: film mode would fail again on every tick.
        FilmMode = false;
        throw;
    }
}

void UpdateInclination()
{
    InclinationAngle = std::atan(EclipseParameter * 0.5 / 1);
    TextOutXY(MaxX() - 100, 2 * CellHeight, "p =" + FormatReal(EclipseParameter, 1.3), White);
    Mathe::RotationX(ViewMatrix, InclinationAngle);
}

void ClearPlots()
{
    SetFill(255, Black, Black);
    FillBar(0, MaxY() / 2 - 95, MaxX(), 95);
}

}  // namespace

std::string PictureName(const std::string& prefix, std::int32_t number)
{
    return prefix + Digits(number, 2) + ".bmp";
}

std::string FilmFrameName(const std::string& prefix, std::int32_t number)
{
    return prefix + "F" + Digits(number, 3) + ".bmp";
}

void SavePicture()
{
    SaveUpperHalf(PictureName);
}

void SaveFilmFrame()
{
    SaveUpperHalf(FilmFrameName);
}

void ActOnKey(std::int32_t key)
{
    switch (key) {
    case KeySlower:
        if (StepDelay <= SlowestStepDelay / 2) StepDelay *= 2;
        break;
    case KeyFaster:
        if (StepDelay > 1) StepDelay /= 2;
        break;
    case KeyTiltUp:
        EclipseParameter -= 0.025;
        UpdateInclination();
        break;
    case KeyTiltDown:
        EclipseParameter += 0.025;
        UpdateInclination();
        break;
    case KeyNewInput:
        Aborted = true;
        InitProc();
        break;
    case KeySingleStep:
        SingleStep = !SingleStep;
        break;
    case KeyFilm:
        FilmMode = !FilmMode;
        break;
    case KeyClearPlots:
        ClearPlots();
        break;
    case KeyPause:
        Paused = true;
        break;
    case KeySavePicture:
        SavePicture();
        break;
    default:
        break;
    }
}

void SimulationStep()
{
    if (!FensterGraf::Initialized) InitProc();
    // An Esc whose new input could not start (the main window was not active) is tried again here; the
    // input itself ignores the ticks that arrive while its dialogs are open.
    if (Aborted && FensterGraf::Initialized) InitProc();
    if (Aborted || !FensterGraf::Initialized) return;
    if (KeyPressed() && Paused) {
        Paused = false;
        ReadKey();
    }
    if (Paused) return;
    if (SingleStep && !KeyPressed()) return;
    ActOnKey(ReadKey());
    AdvanceTime();
}

void AdvanceTime()
{
    SetFill(255, Black, Black);
    for (const DrawnDisk& disk : DrawnDisks) FillCircle(disk.X, disk.Y, disk.Radius, disk.Radius);
    Phase += TimeStep;
    TotalTime += TimeStep;
    if (Phase > 2) Phase -= 2;
    StarAngle += 2 * Pi / StepsPerPeriod;
    PlanetAngle += 0.02 * Pi / StepsPerPeriod;
    DrawFrame(ViewMatrix, StarAngle, PlanetAngle);
    if (FilmMode) SaveFilmFrame();
    Delay(StepDelay);
}

}  // namespace Simulation
