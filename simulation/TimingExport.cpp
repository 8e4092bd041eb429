#include "TimingExport.h"

#include "CurveExport.h"
#include "FileNames.h"
#include "NumberText.h"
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
    AppendHeading(text, "the times of minimum of the primary eclipses (star 1 behind star 2) in timing mode");
    AppendParameter(text, "timing amplitude A in periods (as used now)", TimingAmplitude);
    if (timings.empty()) {
        text += "# no primary eclipse has been timed yet\n";
    } else {
        text += "# ephemeris: computed_minimum = ";
        text += NumberText::Exact(timings.front().Measured);
        text += " + eclipse x 1 period\n";
    }
    if (EclipsesTimed() > static_cast<std::int64_t>(timings.size())) {
        text += "# the first ";
        text += NumberText::Integer(static_cast<std::int64_t>(timings.size()));
        text += " of ";
        text += NumberText::Integer(EclipsesTimed());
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

// The whole content, written in pieces of about PieceBytes.
void ProduceTimingData(const Platform::ContentWriter& write)
{
    constexpr std::size_t PieceBytes = 1 << 16;
    const std::vector<EclipseTiming>& timings = EclipseTimings();
    std::string piece = Comments(timings);
    for (const EclipseTiming& timing : timings) {
        piece += NumberText::Integer(timing.Number);
        for (const double value : {timing.Measured, timing.Computed, timing.OminusC, timing.ModelDelay}) {
            piece += ',';
            piece += NumberText::Exact(value);
        }
        piece += '\n';
        if (piece.size() >= PieceBytes) {
            write(piece);
            piece.clear();
        }
    }
    write(piece);
}

}  // namespace

void WriteTimingData(std::ostream& out)
{
    WriteContent(out, ProduceTimingData);
}

void SaveTimingData()
{
    PublishDataFile(
        TimingFileCount, [](std::int32_t number) { return TimingFileName(PicturePrefix, number); },
        ProduceTimingData);
}

}  // namespace Simulation
