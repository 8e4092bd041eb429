#pragma once
// Timing the primary eclipses (star 1 behind star 2) from the sampled light curve as the animation runs,
// as an observer times them: the time of minimum of each eclipse, measured from the samples alone, to a
// small fraction of a time step.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Model {

struct LightSample {
    double Time = 0;        // periods since the set-up
    double Brightness = 0;  // the pair's light as plotted, 0..its total light
};

// BisectorMinimumTime: the time of minimum of one eclipse by the bisector of its branches.
//
// Given:
//   samples   the light of one eclipse in time order, evenly spaced or not: falling from the level of
//             the brightest sample to the faintest and rising back to that level, with the faintest
//             sample neither first nor last
//
// Returned:
//   the mean of the midpoints of horizontal chords across the eclipse at the levels 20 %, 30 %, ... 80 %
//   of the depth above the faintest sample; each chord's ends are found on the falling and the rising
//   branch by linear interpolation between the two samples that straddle its level. Nothing when a
//   chord's end cannot be straddled (the eclipse is cut off by the first or last sample) or the depth is 0.
//
// Notes:
//   1) A flat bottom (a total eclipse) and a rounded one (a partial eclipse) are timed alike; the chords
//      keep off the bottom and off the contacts, where the light curve bends sharply.
//   2) The interpolation errs by about h^2 |B''| / (8 |B'|) on each branch (h the spacing, B the light),
//      and the errors of the two branches largely cancel: on this program's eclipses the times agree with
//      the true minima to about 1e-5 periods at 90 samples per period and 2e-6 at 360.
//
// Reference: the bisector of the branches is one of the standard ways of timing a minimum, beside the
//   method of K. K. Kwee & H. van Woerden (1956, Bull. Astron. Inst. Netherlands 12, 327).
std::optional<double> BisectorMinimumTime(std::span<const LightSample> samples);

enum class EclipseVerdict {
    Timed,       // MinimumTime holds the measured time of minimum
    TooShallow,  // a dip too shallow, or too thinly sampled, to be timed to well below a step
    NoEclipse,   // the light did not dip at all
};

struct PrimaryEclipse {
    EclipseVerdict Verdict = EclipseVerdict::NoEclipse;
    double MinimumTime = 0;     // periods since the set-up; meaningful only when Timed
    double RelativeDepth = 0;   // depth of the dip over the pair's total light
};

// A dip shallower than this share of the total light is not timed: its branches are too flat, or too
// few samples fall into it, for a minimum to well below a step.
constexpr double SmallestTimedDepth = 0.01;
constexpr std::size_t FewestSamplesInEclipse = 3;

// Collects, sample by sample, the light of each half orbit in which star 1 is behind star 2, and judges it
// when star 1 comes in front again: the primary minimum lies in the middle of that half orbit, and the
// secondary eclipse in the other half never disturbs it. Huge numbers of steps per period are thinned
// out evenly, so that the memory of one half orbit stays bounded.
class PrimaryEclipseFinder {
public:
    PrimaryEclipseFinder();

    // Forgets the half orbit in progress: the next eclipse counts only from its beginning.
    void Restart();

    // One sample of the light curve; star1Behind: star 1 is the farther star at this sample. Returns the
    // verdict on the primary eclipse whose half orbit this sample has just ended, if any.
    std::optional<PrimaryEclipse> AddSample(double time, double brightness, bool star1Behind, double totalFlux);

    // Samples kept of one half orbit before every other one is dropped.
    static constexpr std::size_t WindowCapacity = 4096;

private:
    PrimaryEclipse Judge(double totalFlux) const;

    std::vector<LightSample> window_;
    bool seenStar1InFront_ = false;
    std::int64_t stride_ = 1;
    std::int64_t samplesSeen_ = 0;  // of the half orbit in progress
};

}  // namespace Model
