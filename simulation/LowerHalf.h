#pragma once
// The lower half of the screen, below the plots, from top to bottom: the two plot legends, the status
// panel, the O-C strip in timing mode, and the key lines. The legends and the three key lines of the
// original design keep their places on a screen wide enough for them (at 1600 x 1024 the key lines' lower
// edges lie on the rows MaxY - 2 cells, MaxY - 1 cell and MaxY, the line of the other keys above them);
// everything else is laid out from the rows that are left, so that no text runs past the right edge and
// nothing overlaps: a key line too long for the screen breaks after an item and goes on in the next row,
// the panel's lines and the strip's caption break at a word.
//
// The legends and key lines are written in the set-up's font. The panel and the strip's caption take it
// too where the rows allow; on a screen too low for the fullest panel and an O-C strip of a useful height
// below it, they take a smaller size (at 1024 x 768 Courier 9, 14 rows high, about the share of the
// screen's height that Courier 12 takes at 1600 x 1024).

#include "Canvas.h"
#include "TextRows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Simulation {

// The key lines, top to bottom: the keys that the original three lines leave out, then those three.
std::vector<std::string> KeyLineTexts();

struct LowerHalfRows {
    std::int32_t LegendsBottom = 0;  // the row below the plot legends
    std::int32_t KeyLinesTop = 0;    // the first row of the key lines
    std::int32_t TextSize = 12;      // points of the panel's and the strip caption's font
    std::int32_t RowHeight = 1;      // the character cell of that font
};

// Writes the key lines at the bottom and lays the rows above them out for the screen and the current font
// (the set-up's): chooses the panel's font, the largest of Courier 12, 10, 9 and 8 with which the panel,
// with every line it can take, and an O-C strip of three of the current font's rows fit between the
// legends and the key lines.
void LayOutLowerHalf();
// The layout of the last LayOutLowerHalf; before the first, one made from the screen as it is (the panel
// in the current font).
const LowerHalfRows& LowerHalf();

// Every text the lower half shows now (the kept legend lines, key lines among them, the panel's rows and
// the O-C strip's caption), with the rectangles they cover: for checking that none leaves the screen and
// none covers another.
std::vector<ShownText> LowerHalfTexts();

// While it lives, the canvas font and the character cell are the panel's: for measuring and writing the
// panel and the strip's caption. The font before is put back at its end.
class PanelFont {
public:
    PanelFont();
    explicit PanelFont(std::int32_t size);
    ~PanelFont();
    PanelFont(const PanelFont&) = delete;
    PanelFont& operator=(const PanelFont&) = delete;

private:
    Platform::Font saved_;
    std::int32_t cellWidth_ = 0;
    std::int32_t cellHeight_ = 0;
    bool changed_ = false;
};

}  // namespace Simulation
