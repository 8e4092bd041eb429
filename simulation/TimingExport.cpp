#include "TimingExport.h"

#include "CurveExport.h"
#include "Simulation.h"
#include "TimingMode.h"

#include <ostream>
#include <string>
#include <vector>

namespace Simulation {

const char* const TimingHeader = "eclipse,measured_minimum,computed_minimum,o_minus_c,model_delay";

namespace {

std::string Comments(const std::vector<EclipseTiming>& timings)
{
    std::string text;
    text += "# ";
    text += DataFileProgram;
    text += ": the times of minimum of the primary eclipses (star 1 behind star 2) in timing mode\n";
    AppendAnswers(text);
    AppendParameter(text, "timing amplitude A in periods (as used now)", TimingAmplitude);
    if (timings.empty()) {
        text += "# no primary eclipse has been timed yet\n";
    } else {
        text += "# ephemeris: computed_minimum = ";
        AppendReal(text, timings.front().Measured);
        text += " + eclipse x 1 period\n";
    }
    if (EclipsesTimed() > static_cast<std::int64_t>(timings.size())) {
        text += "# the first ";
        AppendInteger(text, static_cast<std::int64_t>(timings.size()));
        text += " of ";
        AppendInteger(text, EclipsesTimed());
        text += " timings are kept\n";
    }
    text += "# times in periods of the star pair since the set-up; eclipse: cycles since the first timed minimum\n"
            "# measured_minimum: from the light curve by the bisector of the eclipse branches\n"
            "# o_minus_c: measured_minimum - computed_minimum\n"
            "# model_delay: the light-travel time -A sin(planet angle) cos(inclination) at measured_minimum\n";
    text += TimingHeader;
    text += '\n';
    return text;
}

// The whole content, handed to `take` in pieces of about PieceBytes (the last one possibly empty).
void ProduceTimingData(const PieceTaker& take)
{
    constexpr std::size_t PieceBytes = 1 << 16;
    const std::vector<EclipseTiming>& timings = EclipseTimings();
    std::string piece = Comments(timings);
    for (const EclipseTiming& timing : timings) {
        AppendInteger(piece, timing.Number);
        piece += ',';
        AppendReal(piece, timing.Measured);
        piece += ',';
        AppendReal(piece, timing.Computed);
        piece += ',';
        AppendReal(piece, timing.OminusC);
        piece += ',';
        AppendReal(piece, timing.ModelDelay);
        piece += '\n';
        if (piece.size() >= PieceBytes) take(piece);
    }
    take(piece);
}

}  // namespace

void WriteTimingData(std::ostream& out)
{
    WritePieces(out, ProduceTimingData);
}

std::string TimingFileName(const std::string& prefix, std::int32_t number)
{
    return NumberedCsvName(prefix, 'T', number);
}

void SaveTimingData()
{
    PublishDataFile(
        TimingFileCount, [](std::int32_t number) { return TimingFileName(PicturePrefix, number); },
        ProduceTimingData);
}

}  // namespace Simulation
