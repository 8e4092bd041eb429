// The canvas's raster rules, read back pixel by pixel: rectangles, lines, ellipses, copies, clipping.
#include "Canvas.h"
#include "PixelAsserts.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

using Platform::Canvas;
using Platform::MakeColour;
using Platform::Point;
using PixelAsserts::CountPixels;
using PixelAsserts::Mask;

// None of the three equals another, so a mask or count of one colour can't pick up pixels of the
// others. None is black either, which is what a pixel outside the surface reads as.
constexpr Platform::TColor Paper = MakeColour(255, 255, 255);
constexpr Platform::TColor Ink = MakeColour(10, 20, 30);
constexpr Platform::TColor Rim = MakeColour(200, 0, 0);

// The scan visits each position once, so the size of the set is the number of pixels of that
// colour, and single positions can be looked up in it.
std::set<std::pair<int, int>> PixelsOf(const Canvas& canvas, Platform::TColor colour)
{
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) == colour) found.insert({x, y});
    return found;
}

// Sets only the pen's colour and leaves its style alone. The colour stays on the canvas after the
// call.
void DrawLine(Canvas& canvas, Point from, Point to)
{
    canvas.pen.Color = Ink;
    const std::array<Point, 2> points{from, to};
    canvas.Polyline(points);
}

TEST(FillRect, LeavesOutTheRightColumnAndBottomRow)
{
    Canvas canvas(8, 6, Paper);
    canvas.brush.Color = Ink;
    // Columns 1 to 3 and rows 2 to 4 are filled, 3 x 3 pixels; column 4 and row 5 stay paper.
    canvas.FillRect(1, 2, 4, 5);
    EXPECT_EQ(Mask(canvas, Ink), (std::vector<std::string>{"........", "........", ".###....", ".###....",
                                                            ".###....", "........"}));
}

TEST(FillRect, EmptyReversedClearAndFarRectanglesDrawNothingOrOnlyTheVisiblePart)
{
    Canvas canvas(8, 6, Paper);
    canvas.brush.Color = Ink;
    canvas.FillRect(3, 3, 3, 5);  // no width
    canvas.FillRect(5, 4, 2, 1);  // reversed
    canvas.brush.Style = Platform::BrushStyle::Clear;
    // This rectangle spans the whole canvas, so a clear brush that painted after all would show up
    // as 48 pixels in the count below, which covers all three calls.
    canvas.FillRect(0, 0, 8, 6);
    EXPECT_EQ(CountPixels(canvas, Ink), 0);

    canvas.brush.Style = Platform::BrushStyle::Solid;
    // Cut to the canvas, this leaves rows 4 and 5 at full width. The unclipped width is
    // 4294967295, more than 32 bits hold as a signed number.
    canvas.FillRect(-2147483648LL, 4, 2147483647LL, 2147483647LL);
    EXPECT_EQ(CountPixels(canvas, Ink), 8 * 2);
}

// Every line in every direction: n = max(|dx|, |dy|) pixels, the start drawn, the end left out, each pixel
// a king's move from the one before, and none farther than half a pixel from the true line across its
// major axis.
TEST(Polyline, DrawsOnePixelPerMajorStepAndLeavesOutTheEndInEveryDirection)
{
    const Point centre{20, 20};
    // Sixteen ends lie around a square 15 pixels from the centre and give the axes, the diagonals
    // and slopes of 7/15. The last four are 18 steps long with a sideways shift of 1. All lie on
    // the canvas, so clipping plays no part.
    const std::vector<Point> ends = {{35, 20}, {35, 27}, {35, 35}, {27, 35}, {20, 35}, {13, 35}, {5, 35},
                                     {5, 27},  {5, 20},  {5, 13},  {5, 5},   {13, 5},  {20, 5},  {27, 5},
                                     {35, 5},  {35, 13}, {38, 21}, {21, 2},  {2, 19}, {19, 38}};
    for (const Point& end : ends) {
        SCOPED_TRACE(::testing::Message() << "to (" << end.X << ", " << end.Y << ")");
        Canvas canvas(41, 41, Paper);
        DrawLine(canvas, centre, end);
        const auto drawn = PixelsOf(canvas, Ink);
        const std::int64_t dx = end.X - centre.X, dy = end.Y - centre.Y;
        const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        EXPECT_EQ(static_cast<std::int64_t>(drawn.size()), n);
        EXPECT_TRUE(drawn.count({int(centre.X), int(centre.Y)}));
        EXPECT_FALSE(drawn.count({int(end.X), int(end.Y)}));
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        for (const auto& [x, y] : drawn) {
            // Numerator and divisor have the same sign in every direction, so t runs from 0 at the
            // start towards 1 at the end. The divisor is the longer extent, which is not 0 for any
            // of these ends.
            const double t = xMajor ? double(x - centre.X) / dx : double(y - centre.Y) / dy;
            EXPECT_GE(t, 0.0);
            EXPECT_LT(t, 1.0);
            const double ideal = xMajor ? centre.Y + t * dy : centre.X + t * dx;
            // For the end (35, 27), x = 30 gives t = 10/15 and an ideal y of 24.67, so only row 25
            // passes. Exactly half is allowed because ties occur: towards (38, 21), x = 29 gives
            // 20.5, and row 20 or 21 will do.
            EXPECT_LE(std::fabs((xMajor ? y : x) - ideal), 0.5) << x << "," << y;
        }
    }
}

TEST(Polyline, SpecialCasesOfTheEndPointRule)
{
    Canvas canvas(6, 4, Paper);
    // The point lies on the canvas, so the empty result comes from the end-point rule and not from
    // clipping.
    DrawLine(canvas, {5, 2}, {5, 2});
    EXPECT_EQ(CountPixels(canvas, Ink), 0) << "a line of length 0 sets no pixel";

    DrawLine(canvas, {0, 0}, {3, 0});
    EXPECT_EQ(Mask(canvas, Ink)[0], "###...");

    // A closed polyline leaves out only its last point, which is its first: every corner is drawn once.
    Canvas frame(6, 5, Paper);
    frame.pen.Color = Ink;
    // The sides give 3 + 2 + 3 + 2 = 10 pixels. Each side leaves out its end, which the next side
    // draws as its start; the end of the last was drawn by the first.
    const std::array<Point, 5> box{{{1, 1}, {4, 1}, {4, 3}, {1, 3}, {1, 1}}};
    frame.Polyline(box);
    EXPECT_EQ(Mask(frame, Ink), (std::vector<std::string>{"......", ".####.", ".#..#.", ".####.", "......"}));

    Canvas clear(6, 4, Paper);
    clear.pen.Color = Ink;
    clear.pen.Style = Platform::PenStyle::Clear;
    clear.Polyline(box);
    EXPECT_EQ(CountPixels(clear, Ink), 0);
}

// The world mapping hands far points over as 2147483647; such lines must clip exactly and at once.
TEST(Polyline, ClipsLinesFromAnywhereInTheIntegerRange)
{
    constexpr std::int64_t Far = 2147483647;
    Canvas canvas(50, 40, Paper);
    // The ends are 4294967294 apart, so the difference itself needs more than 32 bits.
    DrawLine(canvas, {-Far, 7}, {Far, 7});
    EXPECT_EQ(Mask(canvas, Ink)[7], std::string(50, '#'));
    EXPECT_EQ(CountPixels(canvas, Ink), 50);

    Canvas diagonal(50, 40, Paper);
    DrawLine(diagonal, {0, 0}, {Far, Far});
    // The surface has 40 rows and 50 columns, so the diagonal leaves through the bottom after 40
    // pixels.
    EXPECT_EQ(CountPixels(diagonal, Ink), 40);
    for (int k = 0; k < 40; ++k) EXPECT_EQ(diagonal.Pixel(k, k), Ink);

    // A segment wholly off the surface, and one from a far point towards the surface.
    Canvas off(50, 40, Paper);
    // This line crosses above the canvas, never lower than y = -5; the next runs down a column far
    // to the right.
    DrawLine(off, {-Far, -Far}, {Far, -5});
    DrawLine(off, {Far, Far}, {Far, 10});
    EXPECT_EQ(CountPixels(off, Ink), 0);
    DrawLine(off, {10, 10}, {Far, 10});
    EXPECT_EQ(Mask(off, Ink)[10], std::string(10, '.').append(40, '#'));
    // Steep and nearly flat lines towards far points agree with the same line drawn without clipping.
    Canvas steep(50, 40, Paper);
    // Over the 20 rows up to the top edge the true line shifts sideways by only 60 / 2147483647 of
    // a pixel, so it stays in column 25 and sets rows 20 to 0, which is 21 pixels.
    DrawLine(steep, {25, 20}, {25 + 3, 20 - Far});
    EXPECT_EQ(CountPixels(steep, Ink), 21);
    EXPECT_EQ(steep.Pixel(25, 0), Ink);
}

// Pixels inside the inscribed ellipse by their centres, computed independently in long double.
std::vector<std::string> ExpectedEllipse(int width, int height, int x1, int y1, int x2, int y2)
{
    std::vector<std::string> rows(height, std::string(width, '.'));
    // The radii are divisors below, so the box must have some width and height.
    const long double cx = (x1 + x2) / 2.0L, cy = (y1 + y2) / 2.0L, rx = (x2 - x1) / 2.0L, ry = (y2 - y1) / 2.0L;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A pixel's centre lies half a pixel in from its corner. In the box 1,1 to 10,10 the
            // centre is 5.5 and the radius 4.5: pixel (5, 1) gives 0 + 0.79 and is inside, pixel
            // (1, 1) gives 0.79 + 0.79 and is not.
            const long double u = (x + 0.5L - cx) / rx, v = (y + 0.5L - cy) / ry;
            if (x >= x1 && x < x2 && y >= y1 && y < y2 && u * u + v * v <= 1) rows[y][x] = '#';
        }
    return rows;
}

TEST(Ellipse, FillsThePixelsWhoseCentresLieInsideTheInscribedEllipse)
{
    // Odd and even sizes put the box's centre in the middle of a pixel or on an edge between two.
    // The rest are a single pixel, flat and narrow boxes, and the whole canvas.
    const std::vector<std::array<int, 4>> boxes = {{2, 2, 13, 13}, {2, 2, 12, 12}, {0, 0, 1, 1}, {3, 1, 17, 6},
                                                   {5, 0, 8, 15},  {1, 1, 3, 2},   {0, 0, 20, 16}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(::testing::Message() << b[0] << "," << b[1] << " " << b[2] << "," << b[3]);
        Canvas canvas(20, 16, Paper);
        canvas.brush.Color = Ink;
        canvas.pen.Style = Platform::PenStyle::Clear;
        canvas.Ellipse(b[0], b[1], b[2], b[3]);
        EXPECT_EQ(Mask(canvas, Ink), ExpectedEllipse(20, 16, b[0], b[1], b[2], b[3]));
        // The disk is symmetric about the box's centre in both directions.
        const auto rows = Mask(canvas, Ink);
        // Right and bottom are exclusive, hence the -1 in the mirrored position: in the box from 2
        // to 13, column 2 pairs with column 12.
        for (int y = b[1]; y < b[3]; ++y)
            for (int x = b[0]; x < b[2]; ++x)
                EXPECT_EQ(rows[y][x], rows[b[1] + b[3] - 1 - y][b[0] + b[2] - 1 - x]);
    }
}

TEST(Ellipse, EmptyBoxDrawsNothingAndASolidPenPaintsOnlyTheBoundary)
{
    Canvas canvas(12, 12, Paper);
    canvas.brush.Color = Ink;
    canvas.pen.Color = Rim;
    canvas.Ellipse(3, 3, 3, 9);
    canvas.Ellipse(3, 3, 9, 3);
    EXPECT_EQ(CountPixels(canvas, Ink) + CountPixels(canvas, Rim), 0);

    canvas.Ellipse(1, 1, 10, 10);
    const auto expected = ExpectedEllipse(12, 12, 1, 1, 10, 10);
    const auto ink = Mask(canvas, Ink), rim = Mask(canvas, Rim);
    // The neighbours asked for below reach -1 and 12, so the range test must come before the
    // indexing. Positions off the canvas count as outside.
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < 12 && y < 12 && expected[y][x] == '#'; };
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // A boundary pixel is an inside pixel with at least one of its four direct neighbours
            // outside; diagonal neighbours don't count. The pen thus replaces fill along the edge
            // and adds nothing beyond the ellipse.
            const bool boundary = inside(x, y) && !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) &&
                                                    inside(x, y + 1));
            EXPECT_EQ(rim[y][x] == '#', boundary) << x << "," << y;
            EXPECT_EQ(ink[y][x] == '#', inside(x, y) && !boundary) << x << "," << y;
        }
}

TEST(Ellipse, HugeAndFarBoxesPaintOnlyTheirVisiblePart)
{
    constexpr std::int64_t Far = 2147483647;
    Canvas canvas(40, 30, Paper);
    canvas.brush.Color = Ink;
    canvas.pen.Style = Platform::PenStyle::Clear;
    // A disk of radius 10^9 centred on the surface covers all of it.
    canvas.Ellipse(20 - 1000000000LL, 15 - 1000000000LL, 20 + 1000000000LL, 15 + 1000000000LL);
    EXPECT_EQ(CountPixels(canvas, Ink), 40 * 30);

    Canvas far(40, 30, Paper);
    far.brush.Color = Ink;
    far.Ellipse(Far - 10, Far - 10, Far, Far);
    far.Ellipse(-Far, -Far, -Far + 100, -Far + 100);
    EXPECT_EQ(CountPixels(far, Ink), 0);
    // The right edge of a disk two billion pixels across runs down column 19.
    far.pen.Style = Platform::PenStyle::Clear;
    // The disk's centre is at y = 0, and within 30 rows of it the edge draws back from x = 20 by
    // only about 1e-7 of a pixel. The centres of column 19, at 19.5, therefore stay inside on
    // every row.
    far.Ellipse(-Far, -Far, 20, Far);
    EXPECT_EQ(CountPixels(far, Ink), 20 * 30);
    EXPECT_EQ(far.Pixel(19, 0), Ink);
    EXPECT_EQ(far.Pixel(20, 29), Paper);
}

TEST(CopyRect, CopiesOneToOneAndLeavesOutWhatLiesOutsideEitherSurface)
{
    Canvas source(6, 4, Paper);
    // Each source pixel's colour encodes its own column and row, so a copy shifted by one pixel
    // shows. The blue of 7 keeps them all different from Ink, which the count of untouched pixels
    // relies on.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) source.SetPixel(x, y, MakeColour(x * 10, y * 10, 7));

    Canvas dest(5, 5, Ink);
    // The source rectangle starts one column further right than the target and on the same row, so
    // target column x takes source column x + 1.
    dest.CopyRect({1, 1, 4, 3}, source, {2, 1, 5, 3});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool copied = x >= 1 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(dest.Pixel(x, y), copied ? MakeColour((x + 1) * 10, y * 10, 7) : Ink) << x << "," << y;
        }

    Canvas edge(5, 5, Ink);
    edge.Draw(-4, 3, source);  // only columns 4..5 and rows 0..1 of the source land on the surface
    EXPECT_EQ(edge.Pixel(0, 3), MakeColour(40, 0, 7));
    EXPECT_EQ(edge.Pixel(1, 4), MakeColour(50, 10, 7));
    EXPECT_EQ(CountPixels(edge, Ink), 25 - 4);
}

TEST(Canvas, PixelsOutsideTheSurfaceReadBlackAndIgnoreWrites)
{
    Canvas canvas(3, 3, Paper);
    canvas.SetPixel(-1, 0, Ink);
    // Column 3 is just past the right edge; a write that checked only the size of a row-by-row
    // buffer would land on the next row.
    canvas.SetPixel(3, 1, Ink);
    canvas.SetPixel(2147483647LL, -2147483648LL, Ink);
    EXPECT_EQ(CountPixels(canvas, Ink), 0);
    EXPECT_EQ(canvas.Pixel(-1, 0), MakeColour(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(1, 3), MakeColour(0, 0, 0));
    canvas.SetPixel(1, 2, MakeColour(1, 2, 3));
    EXPECT_EQ(canvas.Pixel(1, 2), MakeColour(1, 2, 3));
}

// The window repaints only what changed: the rectangles cover every changed pixel, stay small for a
// small change, and are handed out once.
TEST(Canvas, ChangedRectanglesCoverTheChangesAndStayFew)
{
    Canvas canvas(1600, 1024, Paper);
    // Discards what has been recorded so far, so that the next call reports only the drawing
    // below.
    canvas.TakeChangedRects();
    canvas.SetPixel(800, 206, Ink);
    canvas.brush.Color = Ink;
    canvas.pen.Style = Platform::PenStyle::Clear;
    canvas.Ellipse(700, 150, 760, 210);
    auto rects = canvas.TakeChangedRects();
    std::int64_t area = 0;
    for (const auto& r : rects) area += (r.Right - r.Left) * (r.Bottom - r.Top);
    // The disk's box is 60 x 60 = 3600 and the single pixel adds 1, within the limit of 3721. One
    // rectangle around both would take 101 x 60 = 6060 and fail.
    EXPECT_LE(area, 61 * 61);
    auto covered = [&](int x, int y) {
        for (const auto& r : rects)
            if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
        return false;
    };
    EXPECT_TRUE(covered(800, 206));
    for (int y = 150; y < 210; ++y)
        for (int x = 700; x < 760; ++x)
            if (canvas.Pixel(x, y) == Ink) {
                EXPECT_TRUE(covered(x, y)) << x << "," << y;
            }
    EXPECT_TRUE(canvas.TakeChangedRects().empty());

    // The 500 pixels fall in 500 different columns, since 37 and 1600 share no factor. They are
    // scattered far too widely for a rectangle each within the limit of 32, so rectangles have to
    // be merged without losing a pixel.
    for (int k = 0; k < 500; ++k) canvas.SetPixel((k * 37) % 1600, (k * 53) % 1024, Ink);
    rects = canvas.TakeChangedRects();
    EXPECT_LE(rects.size(), 32u);
    for (int k = 0; k < 500; ++k) {
        const int x = (k * 37) % 1600, y = (k * 53) % 1024;
        bool found = false;
        for (const auto& r : rects) found = found || (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom);
        EXPECT_TRUE(found);
    }
}

}  // namespace
