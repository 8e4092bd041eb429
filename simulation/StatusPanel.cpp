#include "StatusPanel.h"

#include "GraphKernel.h"
#include "Mathe.h"
#include "NumberText.h"
#include "Simulation.h"
#include "model/CurveSample.h"
#include "model/TimeBase.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <numbers>
#include <vector>

namespace Simulation {

using namespace GraphKernel;

namespace {

// What the panel has been told about files.
struct FileNotes {
    std::string LastFile;
    std::string LastError;
    bool FilmTallyOpen = false;  // film frames counted since film mode was last switched on
    std::int64_t FilmFrames = 0;
    std::uintmax_t FilmBytes = 0;
    std::uint64_t Generation = 0;  // counts the notes, so a refresh sees that one came
};
FileNotes Notes;

// The states whose change must show at once.
struct ShownState {
    bool Paused = false;
    bool SingleStep = false;
    bool FilmMode = false;
    std::int32_t StepDelay = 0;
    std::int32_t StepsPerPeriod = 0;
    double EclipseParameter = 0;
    std::uint64_t NoteGeneration = 0;
    bool operator==(const ShownState&) const = default;
};

struct ShownLine {
    std::string Text;
    std::int32_t Colour = 0;
    bool Damaged = false;  // something has drawn over it since
};

struct PanelScreen {
    bool Valid = false;  // false: nothing of the panel is known to be on the screen
    std::size_t LineCount = 0;  // lines drawn by the last refresh
    ShownState State;
    std::array<ShownLine, StatusPanelCapacity> Lines;
    std::chrono::steady_clock::time_point LastRefresh;
    bool ChangeAsked = false;
};
PanelScreen Shown;

std::vector<StatusLineText> AddedLines;

ShownState CurrentState()
{
    return {Paused, SingleStep, FilmMode, StepDelay, StepsPerPeriod, EclipseParameter, Notes.Generation};
}

std::string StateLine()
{
    if (Paused) return "State:      paused - any key goes on";
    if (SingleStep) return "State:      single step - each key makes one step";
    return "State:      running";
}

std::string SpeedLine()
{
    return "Speed:      wait " + NumberText::Integer(StepDelay) + " ms after each step, " +
           NumberText::Integer(StepsPerPeriod) + " steps per period";
}

// The time and the tilt: the tilt is a state and shows at once, the time is a running figure.
std::string TimeLine()
{
    // Before the first set-up there is no time base to read.
    const double periodPhase = StepsPerPeriod >= 1 ? Model::PeriodPhaseAtStep(StepCount, StepsPerPeriod) : 0;
    const double tilt = InclinationAngle * 180 / std::numbers::pi;
    const std::string degrees(1, Mathe::DegreeSign);
    return "Time:       " + NumberText::Fixed(TotalTime, 3) + " periods since the set-up, phase " +
           NumberText::Fixed(periodPhase, 3) + ";  p = " + NumberText::Fixed(EclipseParameter, 3) + ": orbit tilted " +
           NumberText::Fixed(tilt, 3) + degrees + " from edge-on (inclination " + NumberText::Fixed(90 - tilt, 3) +
           degrees + ")";
}

// The brightness as the frame on the screen shows it, light-travel time included.
std::string BrightnessLine()
{
    const double relative = TotalFlux > 0 ? FrameBrightness / TotalFlux : 1;
    return "Brightness: " + NumberText::Fixed(relative, 5) + " of the total light, " +
           NumberText::Fixed(Model::MagnitudeDifference(relative), 4) + " mag fainter";
}

std::string FilmLine()
{
    if (!FilmMode) return "Film:       off";
    const std::int64_t frames = Notes.FilmTallyOpen ? Notes.FilmFrames : 0;
    const double megabytes = Notes.FilmTallyOpen ? static_cast<double>(Notes.FilmBytes) / 1e6 : 0;
    return "Film:       on - " + NumberText::Integer(frames) + (frames == 1 ? " frame, " : " frames, ") +
           NumberText::Fixed(megabytes, 1) + " MB written since switched on";
}

// Control characters would show as boxes; a message of several lines is shown as one.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return text;
}

std::string FileLine()
{
    if (!Notes.LastError.empty()) return "Not saved:  " + OneLine(Notes.LastError);
    if (!Notes.LastFile.empty()) return "Last saved: " + Notes.LastFile;
    return "Last saved: nothing yet";
}

std::int32_t FileLineColour()
{
    return Notes.LastError.empty() ? White : LightRed;
}

// The box of line `index`, black; false when the line would reach into the key lines at the bottom.
bool ClearLineBox(int index)
{
    const std::int32_t top = StatusPanelTop() + index * CellHeight;
    const std::int32_t keyLinesTop = MaxY() - 3 * CellHeight;
    if (top + CellHeight > keyLinesTop) return false;
    SetFill(255, Black, Black);
    FillBar(0, top, MaxX() + 1, CellHeight);
    return true;
}

// Draws line `index` over its cleared box, leaving the text settings as they were.
void DrawLine(int index, const std::string& text, std::int32_t colour)
{
    if (!ClearLineBox(index)) return;
    // The legends' style: a blank in front, bottom-left justified, on black. Longer texts are cut at the
    // right edge of the screen.
    std::string shown = " " + text;
    if (CellWidth > 0) {
        const std::size_t fits = static_cast<std::size_t>((MaxX() + 1) / CellWidth);
        if (shown.size() > fits) shown.resize(fits);
    }
    const std::uint8_t alignH = TextAlignH, alignV = TextAlignV;
    const std::int32_t background = TextBackground;
    SetTextAlign(0, 0);
    SetTextBackground(Black);
    TextOutXY(0, StatusPanelTop() + (index + 1) * CellHeight, shown, colour);
    SetTextAlign(alignH, alignV);
    SetTextBackground(background);
}

}  // namespace

std::int32_t StatusPanelTop()
{
    return MaxY() / 2 + 4 * CellHeight;
}

std::int32_t StatusPanelBottom()
{
    return StatusPanelTop() + (StatusPanelOwnLines + static_cast<std::int32_t>(AddedLines.size())) * CellHeight;
}

bool AddStatusLine(StatusLineText text)
{
    for (StatusLineText added : AddedLines)
        if (added == text) return true;
    if (StatusPanelOwnLines + AddedLines.size() >= StatusPanelCapacity) return false;
    AddedLines.push_back(text);
    Shown.ChangeAsked = true;
    return true;
}

void RemoveStatusLine(StatusLineText text)
{
    if (std::erase(AddedLines, text) == 0) return;
    // The lines below it move up.
    Shown.Valid = false;
}

void StatusChanged()
{
    Shown.ChangeAsked = true;
}

void NoteFileSaved(const std::string& name, bool filmFrame)
{
    if (filmFrame) {
        if (!Notes.FilmTallyOpen) {
            Notes.FilmTallyOpen = true;
            Notes.FilmFrames = 0;
            Notes.FilmBytes = 0;
        }
        ++Notes.FilmFrames;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(name, error);
        if (!error) Notes.FilmBytes += size;
    }
    Notes.LastFile = name;
    Notes.LastError.clear();
    ++Notes.Generation;
}

void NoteSaveFailed(const std::string& message)
{
    Notes.LastError = message.empty() ? "unknown error" : message;
    ++Notes.Generation;
}

std::vector<std::string> StatusLines()
{
    std::vector<std::string> lines{StateLine(), SpeedLine(), TimeLine(), BrightnessLine(), FilmLine(), FileLine()};
    for (StatusLineText added : AddedLines) lines.push_back(added());
    return lines;
}

void RefreshStatusPanel(std::chrono::steady_clock::time_point now)
{
    // The tally belongs to one stretch of film mode, whether the panel shows it or not.
    if (!FilmMode) Notes.FilmTallyOpen = false;
    if (!StatusPanelOn) return;
    const ShownState state = CurrentState();
    const bool due = !Shown.Valid || Shown.ChangeAsked || !(state == Shown.State) ||
                     now - Shown.LastRefresh >= StatusRefreshInterval;
    if (!due) return;

    const std::vector<std::string> lines = StatusLines();
    for (std::size_t i = 0; i < lines.size() && i < Shown.Lines.size(); ++i) {
        const std::int32_t colour = i == StatusPanelOwnLines - 1 ? FileLineColour() : White;
        ShownLine& shown = Shown.Lines[i];
        if (Shown.Valid && !shown.Damaged && shown.Text == lines[i] && shown.Colour == colour) continue;
        DrawLine(static_cast<int>(i), lines[i], colour);
        shown = {lines[i], colour, false};
    }
    // A line taken away leaves its row empty.
    for (std::size_t i = lines.size(); i < Shown.LineCount; ++i) ClearLineBox(static_cast<int>(i));
    Shown.LineCount = lines.size();
    Shown.Valid = true;
    Shown.State = state;
    Shown.ChangeAsked = false;
    Shown.LastRefresh = now;
}

void ForgetStatusPanel()
{
    Shown.Valid = false;
}

void RepairStatusPanel(const std::array<DrawnDisk, 3>& erased)
{
    if (CellHeight <= 0) return;
    const std::int64_t top = StatusPanelTop();
    for (const DrawnDisk& disk : erased) {
        // The rows the disk's box covers, as line numbers of the panel.
        const std::int64_t first = (std::int64_t{disk.Y} - disk.Radius - top) / CellHeight;
        const std::int64_t last = (std::int64_t{disk.Y} + disk.Radius - top) / CellHeight;
        if (std::int64_t{disk.Y} + disk.Radius < top) continue;
        for (std::int64_t i = std::max<std::int64_t>(first, 0); i <= last && i < StatusPanelCapacity; ++i) {
            Shown.Lines[static_cast<std::size_t>(i)].Damaged = true;
            Shown.ChangeAsked = true;
        }
    }
}

void ResetStatusPanel()
{
    Notes = {};
    Shown = {};
}

}  // namespace Simulation
