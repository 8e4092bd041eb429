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

namespace {

const char* TypeName(Model::MinimumType type)
{
    return type == Model::MinimumType::Primary ? "I" : "II";
}

constexpr TimingColumn Columns[] = {
    {"epoch", [](const EclipseTiming& t) { return t.Epoch; }, nullptr},
    {"type", nullptr, [](const EclipseTiming& t) { return TypeName(t.Type); }},
    {"measured_minimum", [](const EclipseTiming& t) { return t.Measured; }, nullptr},
    {"computed_minimum", [](const EclipseTiming& t) { return t.Computed; }, nullptr},
    {"o_minus_c", [](const EclipseTiming& t) { return t.OminusC; }, nullptr},
    {"model_delay", [](const EclipseTiming& t) { return t.ModelDelay; }, nullptr},
    {"amplitude", [](const EclipseTiming& t) { return t.Amplitude; }, nullptr},
};

std::string HeaderOf(std::span<const TimingColumn> columns)
{
    std::string header;
    for (const TimingColumn& column : columns) {
        if (!header.empty()) header += ',';
        header += column.Name;
    }
    return header;
}

}  // namespace

std::span<const TimingColumn> TimingColumns()
{
    return Columns;
}

const std::string TimingHeader = HeaderOf(Columns);

namespace {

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

}  // namespace

std::string TimingComments(const std::vector<EclipseTiming>& timings)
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
    return text;
}

namespace {

// The whole content, written in pieces of about PieceBytes.
void ProduceTimingData(const Platform::ContentWriter& write)
{
    constexpr std::size_t PieceBytes = 1 << 16;
    const std::vector<EclipseTiming>& timings = EclipseTimings();
    std::string piece = TimingComments(timings);
    piece += TimingHeader;
    piece += '\n';
    for (const EclipseTiming& timing : timings) {
        bool first = true;
        for (const TimingColumn& column : Columns) {
            if (!first) piece += ',';
            first = false;
            piece += column.Value != nullptr ? NumberText::Exact(column.Value(timing)) : column.Text(timing);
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

std::string SaveTimingData()
{
    return PublishDataFile(
        TimingFileCount, [](std::int32_t number) { return TimingFileName(PicturePrefix, number); },
        ProduceTimingData);
}

}  // namespace Simulation
