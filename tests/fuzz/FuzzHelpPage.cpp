// The help page from any file, laid out on any screen around the question's rows: the first bytes of the
// input give the screen, the cell and the rows kept free, the rest is the file, read from memory as from a
// disk. Every line gets a row; none reaches into the kept rows; the rows go down a cell at a time with a
// single jump over the kept rows.
#include "FuzzInput.h"
#include "HelpPage.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The lines as the page must have them: split at line feeds, a carriage return before a line feed or the
// end of the file dropped, a last line without a line feed kept.
std::vector<std::string> ExpectedLines(const std::string& file)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < file.size()) {
        std::size_t end = file.find('\n', start);
        if (end == std::string::npos) end = file.size();
        std::string line = file.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = Fuzzing::Text(data, size);
    Fuzzing::Bytes bytes(data, size);
    const auto screenHeight = static_cast<std::int32_t>(bytes.Between(1, 4096));
    const auto lineHeight = static_cast<std::int32_t>(bytes.Between(1, 64));
    const auto dialogHeight = static_cast<std::int32_t>(bytes.Between(0, screenHeight));
    const auto firstBottom = static_cast<std::int32_t>(bytes.Between(lineHeight, lineHeight * 3));
    const std::string file = bytes.Rest();

    const int fd = memfd_create("eclipsetiming.txt", MFD_CLOEXEC);
    if (fd < 0 || write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size()))
        Fuzzing::Fail("no file in memory", input);
    const std::vector<std::string> lines = Simulation::ReadHelpPage("/proc/self/fd/" + std::to_string(fd));
    close(fd);
    if (lines != ExpectedLines(file)) Fuzzing::Fail("the lines read differ from the file's", input);

    const Simulation::RowSpan kept = Simulation::DialogRows(screenHeight, dialogHeight);
    const std::vector<std::int32_t> rows = Simulation::HelpPageRows(lines, firstBottom, lineHeight, kept, screenHeight);
    if (rows.size() != lines.size())
        Fuzzing::Fail(std::to_string(rows.size()) + " rows for " + std::to_string(lines.size()) + " lines", input);
    int jumps = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::int64_t bottom = rows[i];
        if (kept.Top < kept.Bottom && bottom > kept.Top && bottom - lineHeight < kept.Bottom)
            Fuzzing::Fail("line " + std::to_string(i) + " reaches into the question's rows", input);
        if (i == 0) {
            if (bottom != firstBottom && bottom != std::int64_t{kept.Bottom} + lineHeight)
                Fuzzing::Fail("the first line is neither at the top nor below the question", input);
            jumps += bottom != firstBottom;
            continue;
        }
        const std::int64_t step = bottom - rows[i - 1];
        if (step < lineHeight) Fuzzing::Fail("line " + std::to_string(i) + " overlaps the one above", input);
        jumps += step != lineHeight;
    }
    if (jumps > 1) Fuzzing::Fail(std::to_string(jumps) + " jumps in the page", input);
    return 0;
}
