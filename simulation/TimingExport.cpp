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

const char* const TimingHeader = "epoch,type,measured_minimum,computed_minimum,o_minus_c,model_delay,amplitude";

namespace {

const char* TypeName(Model::MinimumType type)
{
    return type == Model::MinimumType::Primary ? "I" : "II";
}

const char* Because(MissedBecause reason)
{
    switch (reason) {
    case MissedBecause::AmplitudeChanged:
        return "A changed while the light was dipping: the stars jumped and the eclipse could not be timed";
    case MissedBecause::TiltChanged:
        return "the tilt changed while the light was dipping: the eclipse could not be timed";
    case MissedBecause::TooShallow:
        return "too shallow to time (under 1 % of the light; or too few steps in the eclipse)";
    case MissedBecause::NoEclipse:
        break;
    }
    return "no eclipse: the disks did not overlap at this tilt";
}

void AppendMissed(std::string& text, const MissedEpochs& run)
{
    text += "# missing: E = ";
    text += NumberText::Exact(run.First);
    if (run.Last != run.First) {
        text += " to ";
        text += NumberText::Exact(run.Last);
        text += run.Step == 0.5 ? " (every Min I and Min II)" : run.Type == Model::MinimumType::Primary
                                                                    ? " (every Min I)"
                                                                    : " (every Min II)";
    } else {
        text += run.Type == Model::MinimumType::Primary ? " (Min I)" : " (Min II)";
    }
    text += ": ";
    text += Because(run.Reason);
    text += '\n';
}

std::string Comments(const std::vector<EclipseTiming>& timings)
{
    std::string text;
    AppendHeading(text, "the times of minimum of both eclipses in timing mode");
    AppendInclination(text);
    AppendParameter(text, "timing amplitude A in periods (as used now)", TimingAmplitude);
    text += Star1BehindIsMinI() ? "# Min I: the deeper eclipse: star 1 behind star 2; Min II: star 1 in front of star 2\n"
                                : "# Min I: the deeper eclipse: star 1 in front of star 2; Min II: star 1 behind star 2\n";
    if (timings.empty()) {
        text += "# no Min I has been timed yet\n";
    } else {
        text += "# ephemeris: computed_minimum = T0 + E x 1 period with T0 = ";
        text += NumberText::Exact(timings.front().Measured);
        text += " (the first Min I)\n";
    }
    const std::int64_t timed = MinimaTimed(Model::MinimumType::Primary) + MinimaTimed(Model::MinimumType::Secondary);
    if (timed > static_cast<std::int64_t>(timings.size())) {
        text += "# the first ";
        text += NumberText::Integer(static_cast<std::int64_t>(timings.size()));
        text += " of ";
        text += NumberText::Integer(timed);
        text += " timings are kept\n";
    }
    text += "# times in periods of the star pair since the set-up\n"
            "# epoch: E; cycles since the first Min I: whole for Min I and a half more for Min II; type: I or II\n"
            "# measured_minimum: from the light curve by the bisector of the eclipse branches\n"
            "# o_minus_c: measured_minimum - computed_minimum\n"
            "# model_delay: the light-travel time -A sin(planet angle) sin(inclination) at measured_minimum\n"
            "# amplitude: A when the minimum was timed (\"-\" and \"+\" halve and double it)\n"
            "# the period looks longer while the pair moves away (the planet comes nearer): O-C then rises\n";
    for (const MissedEpochs& run : MissedEpochRuns()) AppendMissed(text, run);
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
        piece += NumberText::Exact(timing.Epoch);
        piece += ',';
        piece += TypeName(timing.Type);
        for (const double value :
             {timing.Measured, timing.Computed, timing.OminusC, timing.ModelDelay, timing.Amplitude}) {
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
