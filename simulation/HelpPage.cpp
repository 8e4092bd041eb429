#include "HelpPage.h"

#include "Eingabe.h"
#include "FensterGraf.h"
#include "GraphKernel.h"
#include "SetUp.h"

#include <algorithm>
#include <fstream>

namespace Simulation {

using namespace GraphKernel;

namespace {

// The dialog's height with its frame, as the window manager will draw it at the coming showing, and room
// for a frame not known.
std::int32_t DialogHeightToKeepFree()
{
    Eingabe::TEingabeDialog* dialog = Eingabe::EingabeDialog;
    if (dialog == nullptr) return 0;
    dialog->PrepareNativeWindow();
    return std::max(dialog->OuterHeight(), dialog->height() + DialogFrameAllowance);
}

}  // namespace

RowSpan DialogRows(std::int32_t clientHeight, std::int32_t dialogHeight)
{
    const std::int32_t top = static_cast<std::int32_t>((std::int64_t{clientHeight} - dialogHeight) / 2);
    return {top, static_cast<std::int32_t>(std::int64_t{top} + dialogHeight)};
}

std::vector<std::int32_t> HelpPageRows(const std::vector<std::string>& lines, std::int32_t firstBottom,
                                       std::int32_t lineHeight, RowSpan kept, std::int32_t screenHeight)
{
    std::vector<std::int32_t> bottoms;
    std::int64_t bottom = firstBottom;
    bool below = kept.Top >= kept.Bottom;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!below && bottom > kept.Top && bottom - lineHeight < kept.Bottom) {
            below = true;
            std::size_t from = i;
            if (!lines[i].empty())
                while (from > 0 && !lines[from - 1].empty()) --from;
            const std::int64_t remaining = static_cast<std::int64_t>(lines.size() - from);
            if (std::int64_t{kept.Bottom} + remaining * lineHeight > screenHeight) from = i;
            bottoms.resize(from);
            i = from;
            bottom = std::int64_t{kept.Bottom} + lineHeight;
        }
        bottoms.push_back(static_cast<std::int32_t>(std::min<std::int64_t>(bottom, INT32_MAX)));
        bottom += lineHeight;
    }
    return bottoms;
}

void ShowHelpPage()
{
    if (!FileExists(FensterGraf::TextFileName)) return;
    std::ifstream file(FensterGraf::TextFileName, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    const std::int32_t clientHeight = MaxY() + 1;
    const std::vector<std::int32_t> rows = HelpPageRows(
        lines, 2 * CellHeight, CellHeight, DialogRows(clientHeight, DialogHeightToKeepFree()), clientHeight);
    SetTextCursor(0, 2 * CellHeight);
    SetTextBackground(White);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CursorY = rows[i];
        WriteLine(lines[i]);
    }
}

}  // namespace Simulation
