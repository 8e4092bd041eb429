#pragma once
// The timings of the timing mode as a CSV file, written by key "d" in timing mode beside the curves' file:
// one row per timed minimum (Min I and Min II), in the order they were timed.
//
// File layout as for the curves (CurveExport.h): comment lines starting with "#" (the program, the
// parameters and A, which eclipse is Min I, the ephemeris, the meaning of the columns, and why epochs are
// missing), one header row, then the rows; fields separated by ",", reals with 17 significant digits and
// "." as the decimal point.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace Simulation {

// The header row (without its line end).
extern const char* const TimingHeader;

// Writes the whole file's content for the timings made since the timing last started. Touches no file
// and nothing on the screen; the stream's failure state tells whether everything was written.
void WriteTimingData(std::ostream& out);

// Number of the last timings file written; counted apart from the pictures and the curves' files.
inline std::int32_t TimingFileCount = 0;

// Writes the timings into the current directory under the next free timings file name (FileNames.h), never
// replacing a file, and tells the status panel. The file appears complete or not at all. Throws
// Platform::FileError.
void SaveTimingData();

}  // namespace Simulation
