#include "TimingExport.h"

#include "CurveExport.h"
#include "Simulation.h"
#include "TimingMode.h"

#include <ostream>
#include <sstream>

namespace Simulation {

const char* const TimingHeader = "eclipse,measured_minimum,computed_minimum,o_minus_c,model_delay";

namespace {

void AppendParameter(std::string& text, const char* name, double value)
{
    text += "# ";
    text += name;
    text += " = ";
    AppendReal(text, value);
    text += '\n';
}

std::string Comments(const std::vector<EclipseTiming>& timings)
{
    std::string text;
    text += "# ";
    text += DataFileProgram;
    text += ": the times of minimum of the primary eclipses (star 1 behind star 2) in timing mode\n";
    AppendParameter(text, "ratio of the star's radii rS1/rS2", RadiusRatio);
    AppendParameter(text, "ratio of masses m1/m2", MassRatio);
    AppendParameter(text, "ratio of fluxes F1/F2", FluxRatio);
    AppendParameter(text, "eclipse parameter p (as used now)", EclipseParameter);
    text += "# time steps per period = ";
    AppendInteger(text, StepsPerPeriod);
    text += '\n';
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

}  // namespace

void WriteTimingData(std::ostream& out)
{
    const std::vector<EclipseTiming>& timings = EclipseTimings();
    std::string buffer = Comments(timings);
    for (const EclipseTiming& timing : timings) {
        AppendInteger(buffer, timing.Number);
        buffer += ',';
        AppendReal(buffer, timing.Measured);
        buffer += ',';
        AppendReal(buffer, timing.Computed);
        buffer += ',';
        AppendReal(buffer, timing.OminusC);
        buffer += ',';
        AppendReal(buffer, timing.ModelDelay);
        buffer += '\n';
    }
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.flush();
}

std::string TimingFileName(const std::string& prefix, std::int32_t number)
{
    return NumberedCsvName(prefix, 'T', number);
}

void SaveTimingData()
{
    std::ostringstream content;
    WriteTimingData(content);
    PublishDataFile(TimingFileCount, [](std::int32_t number) { return TimingFileName(PicturePrefix, number); },
                    content.view());
}

}  // namespace Simulation
