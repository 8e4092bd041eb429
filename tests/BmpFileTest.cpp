// BMP files of Bitmap: both kinds we write round trip pixel for pixel and read as other programs expect
// them; the variants other programs write decode to the right pixels; hostile files are refused or read
// as far as they go, never past their end; failed saves leave the old file alone.
#include "Bitmap.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The hand-made files below name only the header fields that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

namespace fs = std::filesystem;
using Platform::Bitmap;
using Platform::FileError;
using Platform::MakeColour;
using Platform::TColor;
using Bytes = std::vector<std::uint8_t>;

// Owns a freshly made directory for the length of one test. Its destructor deletes the directory
// with whatever the test left there, so tests can use fixed file names such as picture.bmp without
// meeting each other's files.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "bmp-test-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's writable
        // buffer, not c_str(). The name it returns is that same buffer, which path_ copies before
        // pattern goes away.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        std::error_code ignored;
        // The read-only directory test takes the write permission away, and without it remove_all
        // could not delete the entries. Both calls take an error code because an exception leaving
        // a destructor would end the program.
        fs::permissions(path_, fs::perms::owner_all, ignored);
        fs::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& Path() const { return path_; }
    // Names whatever the directory holds at this moment. The saving tests compare this with an
    // exact list, which is how a forgotten temporary file shows up.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted to compare equal to the
        // literal lists in the tests.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

// Returns the whole file unchanged. A file that cannot be opened gives an empty vector instead of
// an error, so callers see it as a wrong size or wrong content.
Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads two bytes, low byte first: 0x36 0x00 gives 54. There is no bounds check, so the round-trip
// tests assert the file's size before they read fields through it.
std::uint32_t U16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
// The upper half is shifted as an unsigned 32-bit value, so a set top bit does not overflow.
// Callers cast the result to std::int32_t where the field is signed, as width and height are.
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

// Appends the low 16 bits with the low byte first and drops the rest. In a 12-byte header a width
// of 65535 is therefore stored as FF FF.
void Add16(Bytes& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes first, which keeps the four bytes in little-endian order. Negative sizes
// arrive here as their two's complement, so a height of -2 becomes FE FF FF FF.
void Add32(Bytes& b, std::uint32_t v)
{
    Add16(b, v & 0xFFFF);
    Add16(b, v >> 16);
}

// ---- A BMP writer of the test's own, for files the production writer never makes -------------------------

struct BmpFields {
    // Chooses the layout in Build: 12 gives 16-bit sizes and three-byte table entries, other
    // values give the long header with four-byte entries.
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    // A negative height marks rows stored from the top down; a positive one means that the bottom
    // row comes first.
    std::int32_t height = 0;
    std::uint32_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    // Written to the header as it is, independent of how many entries the table really has. That
    // lets a case state 16 colours and store two. Zero leaves the table's length to be implied by
    // the bit depth.
    std::uint32_t coloursUsed = 0;
    std::vector<TColor> table;          // stored blue, green, red (and a zero byte after a 40-byte header)
    std::vector<std::uint32_t> masks;   // red, green, blue: after a 40-byte header, or inside a larger one
    Bytes pixels;                       // placed right after the table, wherever dataOffset says they are
    // When unset, Build writes the position where the pixels really start. Setting it changes what
    // the header claims and does not move the pixels.
    std::optional<std::uint32_t> dataOffset;
};

// Puts together a file from the fields without checking that they agree, because many cases need
// headers that contradict their data. The part after the 14-byte file header is built first, since
// its length decides the pixel offset.
Bytes Build(const BmpFields& fields)
{
    Bytes info;
    Add32(info, fields.headerSize);
    // The 12-byte header has no place for compression, image size or colour count, so those fields
    // and the masks are ignored here.
    if (fields.headerSize == 12) {
        Add16(info, static_cast<std::uint32_t>(fields.width));
        Add16(info, static_cast<std::uint32_t>(fields.height));
        Add16(info, 1);
        Add16(info, fields.bitsPerPixel);
    } else {
        Add32(info, static_cast<std::uint32_t>(fields.width));
        Add32(info, static_cast<std::uint32_t>(fields.height));
        Add16(info, 1);
        Add16(info, fields.bitsPerPixel);
        Add32(info, fields.compression);
        Add32(info, static_cast<std::uint32_t>(fields.pixels.size()));
        Add32(info, 2835);
        Add32(info, 2835);
        Add32(info, fields.coloursUsed);
        Add32(info, 0);
        // Masks follow a 40-byte header and open the rest of a larger one.
        for (std::uint32_t m : fields.masks) Add32(info, m);
        // Fills a larger header with zeros up to its stated size. With 124 bytes, 40 are fields
        // and 12 are masks, which leaves 72 zeros. A 40-byte header must not be resized, as that
        // would cut off the masks that follow it.
        if (fields.headerSize > 40) info.resize(fields.headerSize, 0);
    }
    for (TColor c : fields.table) {
        info.push_back(static_cast<std::uint8_t>(Platform::BlueOf(c)));
        info.push_back(static_cast<std::uint8_t>(Platform::GreenOf(c)));
        info.push_back(static_cast<std::uint8_t>(Platform::RedOf(c)));
        // The fourth byte belongs to table entries of the long headers. Writing it after a 12-byte
        // header would shift each later colour by one byte.
        if (fields.headerSize != 12) info.push_back(0);
    }
    // The offset at which the pixels really begin. A 40-byte header without masks or table gives
    // 14 + 40 = 54, and three masks move it to 66.
    const std::uint32_t natural = 14 + static_cast<std::uint32_t>(info.size());
    Bytes file{'B', 'M'};
    // The stated file size counts the bytes really written, even when dataOffset points elsewhere,
    // so such a case has one false field and not two.
    Add32(file, natural + static_cast<std::uint32_t>(fields.pixels.size()));
    Add32(file, 0);
    Add32(file, fields.dataOffset.value_or(natural));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), fields.pixels.begin(), fields.pixels.end());
    return file;
}

// ---- Pictures as letters -------------------------------------------------------------------------------

const std::map<char, TColor> Legend = {
    {'K', MakeColour(0, 0, 0)},     {'W', MakeColour(255, 255, 255)}, {'R', MakeColour(255, 0, 0)},
    {'G', MakeColour(0, 255, 0)},   {'B', MakeColour(0, 0, 255)},     {'Y', MakeColour(255, 255, 0)},
    {'C', MakeColour(0, 255, 255)}, {'M', MakeColour(255, 0, 255)},   {'g', MakeColour(128, 128, 128)},
};

// Turns a picture into rows of letters from the top, so that a failed comparison prints something
// readable. The colours in Legend all differ, so at most one letter can match a pixel.
std::vector<std::string> Letters(const Platform::Canvas& canvas)
{
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.Width(); ++x) {
            // A colour outside Legend stays a question mark. No expected picture contains one, so
            // a slightly wrong shade fails the comparison instead of passing as its nearest
            // letter.
            char letter = '?';
            for (const auto& [l, c] : Legend)
                if (canvas.Pixel(x, y) == c) letter = l;
            row.push_back(letter);
        }
        rows.push_back(row);
    }
    return rows;
}

// Lists the pixels row by row from the top, without the picture's width. Callers check width and
// height first, because a 2 x 3 and a 3 x 2 picture could give equal lists.
std::vector<TColor> AllPixels(const Platform::Canvas& canvas)
{
    std::vector<TColor> pixels;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

// Fills the picture from the seed alone, so a failing size shows the same pixels on the next run.
// The mask clears the top byte, which has no place in the three bytes a 24-bit file keeps for a
// pixel.
void FillRandom(Bitmap& bitmap, unsigned seed)
{
    std::mt19937 random(seed);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) bitmap.canvas().SetPixel(x, y, random() & 0xFFFFFFu);
}

// 0.299 R + 0.587 G + 0.114 B >= 127.5, in thousandths so that sums exactly at the threshold count as white.
bool LuminanceWhite(TColor c)
{
    // The weights add up to 1000, so a grey of 128 gives 128000 and counts as white, while 127
    // gives 127000 and counts as black. Whole numbers avoid rounding near the threshold, and the
    // largest sum, 255000, fits an int.
    return 299 * Platform::RedOf(c) + 587 * Platform::GreenOf(c) + 114 * Platform::BlueOf(c) >= 127500;
}

// ---- Round trips -----------------------------------------------------------------------------------------

struct Size {
    int width, height;
};

// Every width modulo 4 (24-bit padding) and modulo 32 (1-bit padding) that matters. A picture without
// pixels is neither written nor read (ImpossibleSizes below).
const Size RoundTripSizes[] = {{1, 1}, {2, 3}, {3, 2}, {4, 4}, {5, 7}, {7, 3}, {8, 2}, {9, 4}, {13, 5}, {33, 3}};

// Checks the file's bytes against the format first and only then loads it again. A round trip
// alone would miss a mistake that the writer and the reader share, such as swapped red and blue.
TEST(BmpRoundTrip, ColourPicturesComeBackPixelForPixelWithTheHeaderOtherProgramsRead)
{
    TempDir dir;
    for (const Size size : RoundTripSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Bitmap saved;
        saved.SetSize(size.width, size.height);
        FillRandom(saved, static_cast<unsigned>(size.width * 100 + size.height));
        const std::string path = dir.File("colour.bmp");
        saved.SaveToFile(path);

        const Bytes file = ReadBytes(path);
        // Rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes and takes (15 +
        // 3) / 4 * 4 = 16, so one padding byte follows; a width of 4 needs 12 and gets none.
        const std::size_t rowBytes = (static_cast<std::size_t>(size.width) * 3 + 3) / 4 * 4;
        // This has to stop the test on failure, because the code below indexes the vector without
        // bounds checks.
        ASSERT_EQ(file.size(), 54 + rowBytes * size.height);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(U32(file, 2), file.size());
        EXPECT_EQ(U32(file, 10), 54u);
        EXPECT_EQ(U32(file, 14), 40u);
        EXPECT_EQ(static_cast<std::int32_t>(U32(file, 18)), size.width);
        EXPECT_EQ(static_cast<std::int32_t>(U32(file, 22)), size.height);  // positive: bottom-up
        EXPECT_EQ(U16(file, 26), 1u);
        EXPECT_EQ(U16(file, 28), 24u);
        EXPECT_EQ(U32(file, 30), 0u);
        for (int row = 0; row < size.height; ++row) {
            const std::size_t start = 54 + row * rowBytes;
            // The first row in the file is the bottom row of the picture: with a height of 3, row
            // 0 holds y = 2.
            const int y = size.height - 1 - row;
            for (int x = 0; x < size.width; ++x) {
                const TColor c = saved.canvas().Pixel(x, y);
                ASSERT_EQ(file[start + 3 * x], Platform::BlueOf(c));
                ASSERT_EQ(file[start + 3 * x + 1], Platform::GreenOf(c));
                ASSERT_EQ(file[start + 3 * x + 2], Platform::RedOf(c));
            }
            // Padding must be zero, so that equal pictures give equal files and no leftover buffer
            // content reaches the disk.
            for (std::size_t pad = start + 3 * size.width; pad < start + rowBytes; ++pad) ASSERT_EQ(file[pad], 0);
        }

        Bitmap loaded;
        // The flag is set to the wrong value on purpose. Loading a 24-bit file has to clear it,
        // not merely leave it as it was.
        loaded.Monochrome = true;
        loaded.LoadFromFile(path);
        EXPECT_FALSE(loaded.Monochrome);
        ASSERT_EQ(loaded.Width(), size.width);
        ASSERT_EQ(loaded.Height(), size.height);
        EXPECT_EQ(AllPixels(loaded.canvas()), AllPixels(saved.canvas()));
    }
}

// Saving in one bit loses colour, so the loaded picture is compared with the black and white
// version of the saved one. The test works that version out with its own LuminanceWhite,
// independent of the writer.
TEST(BmpRoundTrip, MonochromePicturesStoreOneBitByLuminanceWithABlackAndWhiteTable)
{
    TempDir dir;
    for (const Size size : RoundTripSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Bitmap saved;
        saved.Monochrome = true;
        saved.SetSize(size.width, size.height);
        FillRandom(saved, static_cast<unsigned>(size.width * 7 + size.height));
        const std::string path = dir.File("mono.bmp");
        saved.SaveToFile(path);

        const Bytes file = ReadBytes(path);
        // One bit a pixel, padded to 32-bit units: a width of 33 gives (33 + 31) / 32 * 4 = 8
        // bytes, while 13 gives 4.
        const std::size_t rowBytes = (static_cast<std::size_t>(size.width) + 31) / 32 * 4;
        // 62 is the 14-byte file header, the 40-byte info header and two table entries of four
        // bytes.
        ASSERT_EQ(file.size(), 62 + rowBytes * size.height);
        EXPECT_EQ(U32(file, 10), 62u);
        EXPECT_EQ(U16(file, 28), 1u);
        EXPECT_EQ(U32(file, 46), 2u);
        EXPECT_EQ(U32(file, 54), 0x00000000u);  // entry 0 black
        EXPECT_EQ(U32(file, 58), 0x00FFFFFFu);  // entry 1 white
        for (int row = 0; row < size.height; ++row) {
            const std::size_t start = 62 + row * rowBytes;
            const int y = size.height - 1 - row;
            for (int x = 0; x < size.width; ++x) {
                // The leftmost pixel sits in the highest bit of its byte. Pixel x = 9 is in byte
                // 1, shifted down by 7 - 1 = 6.
                const bool bit = (file[start + x / 8] >> (7 - x % 8)) & 1;
                ASSERT_EQ(bit, LuminanceWhite(saved.canvas().Pixel(x, y))) << "pixel " << x << "," << y;
            }
            // The bits after the last pixel and the padding bytes are zero.
            for (std::size_t bitIndex = size.width; bitIndex < rowBytes * 8; ++bitIndex)
                ASSERT_EQ((file[start + bitIndex / 8] >> (7 - bitIndex % 8)) & 1, 0) << "bit " << bitIndex;
        }

        Bitmap loaded;
        // Nothing sets Monochrome on this bitmap, so the flag expected below has to come from the
        // file's bit depth.
        loaded.LoadFromFile(path);
        EXPECT_TRUE(loaded.Monochrome);
        ASSERT_EQ(loaded.Width(), size.width);
        ASSERT_EQ(loaded.Height(), size.height);
        std::vector<TColor> expected;
        for (TColor c : AllPixels(saved.canvas()))
            expected.push_back(LuminanceWhite(c) ? MakeColour(255, 255, 255) : MakeColour(0, 0, 0));
        EXPECT_EQ(AllPixels(loaded.canvas()), expected);

        // What was loaded saves to the same file again.
        loaded.SaveToFile(dir.File("again.bmp"));
        // Black and white are on their own sides of the threshold, so a second save must change
        // nothing. A difference here would mean swapped bits or an altered header.
        EXPECT_EQ(ReadBytes(dir.File("again.bmp")), file);
    }
}

// Gives each case one pixel of a single row, so the case's index is also its x and its bit
// position. The sums show how uneven the channels are: full red gives 299 * 255 = 76245 and stays
// black, full green gives 149685 and turns white.
TEST(BmpRoundTrip, TheBlackAndWhiteRuleIsALuminanceThresholdAtHalfScale)
{
    struct Case {
        const char* name;
        TColor colour;
        bool white;
    } const cases[] = {
        {"black", MakeColour(0, 0, 0), false},           {"white", MakeColour(255, 255, 255), true},
        {"grey 128", MakeColour(128, 128, 128), true},   {"grey 127", MakeColour(127, 127, 127), false},
        {"red", MakeColour(255, 0, 0), false},           {"green", MakeColour(0, 255, 0), true},
        {"blue", MakeColour(0, 0, 255), false},          {"yellow", MakeColour(255, 255, 0), true},
        {"palette red", MakeColour(160, 28, 28), false}, {"palette yellow", MakeColour(252, 252, 72), true},
        {"light grey", MakeColour(196, 196, 196), true}, {"dark grey", MakeColour(104, 104, 104), false},
    };
    TempDir dir;
    Bitmap row;
    row.Monochrome = true;
    row.SetSize(static_cast<int>(std::size(cases)), 1);
    // The colours go in unreduced; the choice between black and white is expected to happen on
    // saving.
    for (std::size_t i = 0; i < std::size(cases); ++i) row.canvas().SetPixel(static_cast<int>(i), 0, cases[i].colour);
    row.SaveToFile(dir.File("row.bmp"));
    const Bytes file = ReadBytes(dir.File("row.bmp"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The picture has one row, so its bits start right after the 62 header and table bytes,
        // and no flip from bottom to top is needed.
        EXPECT_EQ(((file[62 + i / 8] >> (7 - i % 8)) & 1) == 1, cases[i].white) << cases[i].name;
    }
}

// Reads the file with a decoder that shares no code with Bitmap, so an error made alike in our
// writer and our reader cannot hide. The width of 11 needs 33 bytes a row and so also covers three
// bytes of padding.
TEST(BmpRoundTrip, QtsReaderSeesTheSamePixels)
{
    TempDir dir;
    Bitmap colour;
    colour.SetSize(11, 6);
    FillRandom(colour, 99);
    colour.SaveToFile(dir.File("c.bmp"));
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(dir.File("c.bmp")), "BMP"));
    ASSERT_EQ(image.width(), 11);
    ASSERT_EQ(image.height(), 6);
    // Qt returns a pixel as one word with its own channel order, so it is converted to TColor
    // before the comparison.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 11; ++x) ASSERT_EQ(Platform::FromSurfaceWord(image.pixel(x, y)), colour.canvas().Pixel(x, y));
}

// ---- Variants written by other programs ----------------------------------------------------------------

struct DecodeCase {
    // One hand-made file and the picture it must decode to. The fields go through Build, so the
    // expected rows rest on the format and not on the production writer.
    const char* name;
    BmpFields fields;
    std::vector<std::string> picture;  // rows from the top, in the letters of Legend
};

// Builds the list used twice: as decoding cases, and as the seeds that the random damage test
// mutates. Adding a case therefore also changes which files that test produces from its fixed
// random seed.
std::vector<DecodeCase> DecodeCases()
{
    const TColor K = Legend.at('K'), W = Legend.at('W'), R = Legend.at('R'), G = Legend.at('G'),
                 B = Legend.at('B'), Y = Legend.at('Y');
    // Pixel bytes are listed in file order, so where the height is positive the first bytes
    // describe the last string of the picture. In the 24-bit top-down case, with its negative
    // height, the order is the same as in the strings.
    std::vector<DecodeCase> cases;
    // 1 bit, a table of two colours that are not black and white; rows bottom-up, padded to 4 bytes.
    cases.push_back({"1-bit", {.width = 3, .height = 2, .bitsPerPixel = 1, .table = {R, B},
                               .pixels = {0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0}},
                     {"BRB", "RBR"}});
    // 4 bits, a full implied table of 16 entries of which the first few matter.
    {
        // The high nibble is the left pixel: 0x12 0x30 gives entries 1, 2, 3, which is RGB in the
        // bottom row. The top row F0 1F gives 15, 0, 1, and its last nibble lies past the width of
        // 3 and must be ignored.
        std::vector<TColor> table(16, K);
        table[1] = R, table[2] = G, table[3] = B, table[15] = W;
        cases.push_back({"4-bit", {.width = 3, .height = 2, .bitsPerPixel = 4, .table = table,
                                   .pixels = {0x12, 0x30, 0, 0, 0xF0, 0x1F, 0, 0}},
                         {"WKR", "RGB"}});
    }
    // 8 bits, top-down, a table of three entries.
    cases.push_back({"8-bit top-down", {.width = 2, .height = -2, .bitsPerPixel = 8, .coloursUsed = 3,
                                        .table = {R, G, B}, .pixels = {0, 1, 0, 0, 2, 0, 0, 0}},
                     {"RG", "BR"}});
    // 8 bits with the 12-byte header of old programs: three-byte table entries.
    cases.push_back({"8-bit core header", {.headerSize = 12, .width = 2, .height = 1, .bitsPerPixel = 8,
                                           .table = std::vector<TColor>(256, Y), .pixels = {0, 0, 0, 0}},
                     {"YY"}});
    // 24 bits stored top-down.
    cases.push_back({"24-bit top-down", {.width = 2, .height = -2, .bitsPerPixel = 24,
                                         .pixels = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}},
                     {"RG", "BW"}});
    // 32 bits, blue, green, red and an unused byte.
    cases.push_back({"32-bit", {.width = 2, .height = 1, .bitsPerPixel = 32,
                                .pixels = {0, 255, 255, 0, 255, 0, 255, 77}},
                     {"YM"}});
    // 16 bits, five bits a channel: 0x7C00 red, 0x03E0 green, 0x001F blue.
    cases.push_back({"16-bit 555", {.width = 2, .height = 1, .bitsPerPixel = 16, .pixels = {0x00, 0x7C, 0xFF, 0x7F}},
                     {"RW"}});
    // 16 bits with masks after a 40-byte header: 5-6-5.
    cases.push_back({"16-bit 565 bit fields", {.width = 3, .height = 1, .bitsPerPixel = 16, .compression = 3,
                                               .masks = {0xF800, 0x07E0, 0x001F},
                                               .pixels = {0xE0, 0x07, 0x1F, 0x00, 0x00, 0x00, 0, 0}},
                     {"GBK"}});
    // 32 bits with masks inside a version-5 header, red in the low byte.
    cases.push_back({"32-bit bit fields, 124-byte header",
                     {.headerSize = 124, .width = 2, .height = 1, .bitsPerPixel = 32, .compression = 3,
                      .masks = {0x000000FF, 0x0000FF00, 0x00FF0000}, .pixels = {255, 0, 0, 0, 0, 0, 255, 0}},
                     {"RB"}});
    // Run-length 8: a run, an absolute stretch of three (padded), end of line, a delta to the right, a run,
    // end of picture.
    // Pixels the stream skips are black.
    cases.push_back({"RLE8", {.width = 4, .height = 3, .bitsPerPixel = 8, .compression = 1, .coloursUsed = 3,
                              .table = {W, R, G},
                              .pixels = {1, 1, 0, 3, 1, 2, 1, 0, 0, 0, 0, 2, 3, 0, 1, 2, 0, 1}},
                     {"KKKK", "KKKG", "RRGR"}});
    // Run-length 4: a run alternates its two nibbles; an absolute stretch of three nibbles, padded.
    {
        // The run 5, 0x12 alternates entries 1 and 2 into RGRGR. After the end of line, 0, 3
        // announces three single nibbles, 3, 2 and 1, and the fourth nibble is padding. Two pixels
        // of the upper row are never written and stay black.
        std::vector<TColor> table(16, K);
        table[1] = R, table[2] = G, table[3] = B;
        cases.push_back({"RLE4", {.width = 5, .height = 2, .bitsPerPixel = 4, .compression = 2, .table = table,
                                  .pixels = {5, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 1}},
                         {"BGRKK", "RGRGR"}});
    }
    return cases;
}

TEST(BmpDecoding, CommonVariantsDecodeToTheirPixels)
{
    TempDir dir;
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("v.bmp"), Build(c.fields));
        Bitmap bitmap;
        // A refusal stops the test here, since comparing an unloaded picture would only add a
        // confusing second failure.
        ASSERT_NO_THROW(bitmap.LoadFromFile(dir.File("v.bmp")));
        EXPECT_EQ(Letters(bitmap.canvas()), c.picture);
    }
}

// ---- Hostile files ---------------------------------------------------------------------------------------

Bytes Valid24(int width, int height)
{
    // Gives a well-formed white file for other cases to damage. A 2 x 2 picture has rows of 8
    // bytes, so the file is 54 + 16 = 70 bytes long, the value used for the data offset at the
    // very end.
    BmpFields fields{.width = width, .height = height, .bitsPerPixel = 24};
    // The size is worked out in int, so this suits small pictures. Huge sizes are written into the
    // header afterwards with With32.
    fields.pixels.assign(static_cast<std::size_t>((width * 3 + 3) / 4 * 4 * height), 0xFF);
    return Build(fields);
}

// Overwrites one little-endian 32-bit field in a copy of the file, so calls can be nested to
// change two. The offsets used are 10 for the pixel offset, 14 for the header size, 18 for the
// width and 22 for the height.
Bytes With32(Bytes file, std::size_t at, std::uint32_t value)
{
    file[at] = static_cast<std::uint8_t>(value);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
    file[at + 2] = static_cast<std::uint8_t>(value >> 16);
    file[at + 3] = static_cast<std::uint8_t>(value >> 24);
    return file;
}

// Cuts a copy to its first bytes. The header keeps its old claims about the size, which is the
// contradiction the cases are after.
Bytes Truncated(Bytes file, std::size_t size)
{
    file.resize(size);
    return file;
}

// Each of these files must be refused from its header and table alone, before the bitmap is
// touched. A reader that resized or cleared the picture and then found the error would fail the
// last check of the loop.
TEST(BmpDecoding, MalformedHeadersAreRefusedAndTheBitmapKeepsItsPicture)
{
    const std::vector<TColor> twoColours = {Legend.at('R'), Legend.at('G')};
    struct Case {
        const char* name;
        // Some cases depend on sums. Sixteen stated colours need 64 bytes and end at 118, but the
        // pixels start at 62. A cut at 58 leaves four of the twelve mask bytes. A height of -2^31
        // has no positive counterpart in 32 bits, so it must be caught before it is negated.
        Bytes file;
    } const cases[] = {
        {"empty file", {}},
        {"ten bytes", Truncated(Valid24(2, 2), 10)},
        {"not BM", [] { Bytes f = Valid24(2, 2); f[0] = 'X'; return f; }()},
        {"unknown header size", With32(Valid24(2, 2), 14, 200)},
        {"info header cut off", Truncated(Valid24(2, 2), 30)},
        {"data offset beyond the file", With32(Valid24(2, 2), 10, 5000)},
        {"data offset inside the header", With32(Valid24(2, 2), 10, 20)},
        {"data offset at the very end", With32(Valid24(2, 2), 10, 70)},
        {"negative width", With32(Valid24(2, 2), 18, static_cast<std::uint32_t>(-2))},
        {"height of -2^31", With32(Valid24(2, 2), 22, 0x80000000u)},
        {"huge dimensions", With32(With32(Valid24(2, 2), 18, 100000), 22, 100000)},
        {"largest dimensions", With32(With32(Valid24(2, 2), 18, 0x7FFFFFFF), 22, 0x7FFFFFFF)},
        {"top-down, huge", With32(With32(Valid24(2, 2), 18, 40000), 22, static_cast<std::uint32_t>(-40000))},
        {"7 bits per pixel", Build({.width = 2, .height = 2, .bitsPerPixel = 7, .pixels = Bytes(8)})},
        {"0 bits per pixel", Build({.width = 2, .height = 2, .bitsPerPixel = 0, .pixels = Bytes(8)})},
        {"colour table of 300", Build({.width = 2, .height = 1, .bitsPerPixel = 8, .coloursUsed = 300,
                                       .table = std::vector<TColor>(300), .pixels = Bytes(4)})},
        {"colour table of 3 for 1 bit", Build({.width = 2, .height = 1, .bitsPerPixel = 1, .coloursUsed = 3,
                                               .table = std::vector<TColor>(3), .pixels = Bytes(4)})},
        {"stated table overlaps the pixels", Build({.width = 2, .height = 1, .bitsPerPixel = 8, .coloursUsed = 16,
                                                    .table = twoColours, .pixels = Bytes(4)})},
        {"table beyond the file", Build({.width = 2, .height = 1, .bitsPerPixel = 8, .coloursUsed = 200,
                                         .table = twoColours, .dataOffset = 54 + 800})},
        {"bit fields with 24 bits", Build({.width = 1, .height = 1, .bitsPerPixel = 24, .compression = 3,
                                           .masks = {0xFF0000, 0xFF00, 0xFF}, .pixels = Bytes(4)})},
        {"bit fields with a split mask", Build({.width = 1, .height = 1, .bitsPerPixel = 32, .compression = 3,
                                                .masks = {0xF0F00000, 0xFF00, 0xFF}, .pixels = Bytes(4)})},
        {"16-bit mask wider than the pixel", Build({.width = 1, .height = 1, .bitsPerPixel = 16, .compression = 3,
                                                    .masks = {0x1F0000, 0x7E0, 0x1F}, .pixels = Bytes(4)})},
        {"bit fields cut off", Truncated(Build({.width = 1, .height = 1, .bitsPerPixel = 16, .compression = 3,
                                                .masks = {0xF800, 0x07E0, 0x001F}, .pixels = Bytes(4)}),
                                         58)},
        {"run-length 8 with 4 bits", Build({.width = 2, .height = 1, .bitsPerPixel = 4, .compression = 1,
                                            .table = twoColours, .pixels = {0, 1}})},
        {"run-length 8 stored top-down", Build({.width = 2, .height = -1, .bitsPerPixel = 8, .compression = 1,
                                                .table = twoColours, .pixels = {0, 1}})},
        {"JPEG inside", Build({.width = 2, .height = 1, .bitsPerPixel = 24, .compression = 4, .pixels = Bytes(8)})},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("bad.bmp"), c.file);
        Bitmap bitmap;
        // Gives the bitmap a picture that can be recognised afterwards: one red pixel, with the
        // other left at the white of a new bitmap.
        bitmap.SetSize(2, 1);
        bitmap.canvas().SetPixel(0, 0, Legend.at('R'));
        try {
            bitmap.LoadFromFile(dir.File("bad.bmp"));
            ADD_FAILURE() << "loaded as " << bitmap.Width() << "x" << bitmap.Height();
        } catch (const FileError& error) {
            // The message must name the file, since the caller may have nothing else to show the
            // user.
            EXPECT_NE(std::string(error.what()).find(dir.File("bad.bmp")), std::string::npos) << error.what();
        }
        // Placed after the try block, so it runs whether the load was refused or wrongly
        // succeeded.
        EXPECT_EQ(Letters(bitmap.canvas()), std::vector<std::string>{"RW"});
    }
}

// Here the headers are valid and the pixel data is not. The load must succeed, keep what could be
// read and leave the rest black; no table in these cases contains black, so a K marks a pixel
// without a usable value.
TEST(BmpDecoding, DamagedPixelDataIsReadAsFarAsItGoesAndNoFurther)
{
    const TColor W = Legend.at('W'), R = Legend.at('R'), G = Legend.at('G');
    struct Case {
        const char* name;
        // For the first case, 54 + 8 + 5 bytes keep the full bottom row and five bytes of the
        // middle one: one whole pixel and two bytes of the next, which stays black. The top row
        // gets nothing.
        Bytes file;
        // What follows the damage matters too. The stretch of 9 takes ten bytes with its padding,
        // and the reader has to skip them all though only three fit the row. Otherwise leftover
        // indices would be read as run codes and the G in the next row would be lost.
        std::vector<std::string> picture;
    } const cases[] = {
        // Two 24-bit rows of 2 pixels (8 bytes each), bottom row first; the file ends inside the top row's
        // second pixel.
        {"24-bit cut off in the second row", Truncated(Valid24(2, 3), 54 + 8 + 5), {"KK", "WK", "WW"}},
        // A run of 200 on a row of 4 stops at the edge; the next line is still read.
        {"run past the right edge", Build({.width = 4, .height = 2, .bitsPerPixel = 8, .compression = 1,
                                           .table = {W, R, G}, .pixels = {200, 1, 0, 0, 1, 2, 0, 1}}),
         {"GKKK", "RRRR"}},
        // An absolute stretch of 9 on a row of 3, the last six pixels dropped; then end of line.
        {"absolute stretch past the edge", Build({.width = 3, .height = 2, .bitsPerPixel = 8, .compression = 1,
                                                  .table = {W, R, G},
                                                  .pixels = {0, 9, 1, 2, 1, 2, 1, 2, 1, 2, 1, 0, 0, 0, 1, 2, 0, 1}}),
         {"GKK", "RGR"}},
        // A delta far beyond the top ends the picture.
        {"delta past the top", Build({.width = 2, .height = 2, .bitsPerPixel = 8, .compression = 1,
                                      .table = {W, R}, .pixels = {1, 1, 0, 2, 0, 250, 2, 1, 0, 1}}),
         {"KK", "RK"}},
        // A delta far beyond the right edge leaves the rest of the row unwritten.
        {"delta past the right edge", Build({.width = 2, .height = 1, .bitsPerPixel = 8, .compression = 1,
                                             .table = {W, R}, .pixels = {0, 2, 255, 0, 2, 1, 0, 1}}),
         {"KK"}},
        // An absolute stretch longer than the rest of the file.
        {"absolute stretch cut off", Build({.width = 4, .height = 1, .bitsPerPixel = 8, .compression = 1,
                                            .table = {W, R}, .pixels = {0, 4, 1, 0}}),
         {"RWKK"}},
        // No end-of-picture mark, and a dangling half of a pair at the end.
        {"no end mark", Build({.width = 3, .height = 1, .bitsPerPixel = 8, .compression = 1, .table = {W, R},
                               .pixels = {2, 1, 0}}),
         {"RRK"}},
        // Many more lines than the picture has.
        {"lines beyond the top", Build({.width = 1, .height = 2, .bitsPerPixel = 8, .compression = 1,
                                        .table = {W, R}, .pixels = {1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1}}),
         {"W", "R"}},
        // Run-length 4 past the right edge.
        {"run-length 4 past the edge", Build({.width = 3, .height = 1, .bitsPerPixel = 4, .compression = 2,
                                              .table = {W, R, G}, .pixels = {255, 0x12, 0, 3, 0x21, 0x20, 0, 1}}),
         {"RGR"}},
        // Indices beyond a short table are black.
        {"index beyond the table", Build({.width = 3, .height = 1, .bitsPerPixel = 8, .coloursUsed = 2,
                                          .table = {W, R}, .pixels = {1, 200, 0, 0}}),
         {"RKW"}},
        // An implied 256-entry table cut short by the pixel data: the entries that are there count.
        {"implied table cut short", Build({.width = 3, .height = 1, .bitsPerPixel = 8, .table = {W, R},
                                           .pixels = {1, 2, 0, 0}}),
         {"RKW"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("damaged.bmp"), c.file);
        Bitmap bitmap;
        ASSERT_NO_THROW(bitmap.LoadFromFile(dir.File("damaged.bmp")));
        EXPECT_EQ(Letters(bitmap.canvas()), c.picture);
    }
}

// Changes the decoding cases at random and checks just the outcome, not the picture. An exception
// other than FileError escapes the loop and fails the test.
TEST(BmpDecoding, RandomDamageNeverCrashesOrHangs)
{
    // Mutations of valid files of every kind: each load either throws FileError or yields a picture within
    // the limits. A crash or a hang fails the whole program.
    std::vector<Bytes> seeds;
    for (const DecodeCase& c : DecodeCases()) seeds.push_back(Build(c.fields));
    // A fixed seed makes the sequence of files repeatable, so a failure at some round comes back
    // on the next run.
    std::mt19937 random(2024);
    TempDir dir;
    int loaded = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes file = seeds[random() % seeds.size()];
        // One to four edits a file: few enough that many headers stay plausible and the damage
        // reaches the pixel decoder.
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // Overwrites a byte, cuts the file to a random length that may be zero, or appends a
            // byte.
            switch (random() % 3) {
            case 0: file[random() % file.size()] = static_cast<std::uint8_t>(random()); break;
            case 1: file.resize(random() % (file.size() + 1)); break;
            default: file.push_back(static_cast<std::uint8_t>(random())); break;
            }
            // An empty file would make the next edit compute a remainder by zero, so one byte is
            // put back.
            if (file.empty()) file.push_back('B');
        }
        WriteBytes(dir.File("fuzz.bmp"), file);
        Bitmap bitmap;
        try {
            bitmap.LoadFromFile(dir.File("fuzz.bmp"));
            ++loaded;
            // The product is formed in 64 bits, because two large sides could overflow an int and
            // slip under the limit.
            ASSERT_LE(std::int64_t{bitmap.Width()} * bitmap.Height(), Bitmap::MaxPixels);
        } catch (const FileError&) {
            ++refused;
        }
    }
    // Both outcomes must occur. If each file were refused or each one loaded, the rounds would
    // have tested only half of what they are meant to.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

TEST(BmpDecoding, FilesThatCannotBeOpenedCarryTheSystemsMessage)
{
    TempDir dir;
    Bitmap bitmap;
    try {
        bitmap.LoadFromFile(dir.File("missing.bmp"));
        FAIL() << "no error";
    } catch (const FileError& error) {
        // The expected text comes from strerror at run time, so the test does not depend on the
        // system's wording or language.
        EXPECT_NE(std::string(error.what()).find(std::strerror(ENOENT)), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("missing.bmp"), std::string::npos) << error.what();
    }
    // On Linux a directory can be opened for reading and fails only at the first read, so this
    // covers an error that comes after a successful open.
    EXPECT_THROW(bitmap.LoadFromFile(dir.Path().string()), FileError);
}

// ---- Saving: sizes and failures --------------------------------------------------------------------------

TEST(BmpSaving, SizesBeyondTheLimitAreRefusedBeforeAllocation)
{
    // Neither product fits an int: 100000 * 100000 is 10^10, and INT_MAX * 2 is just below 2^32.
    // The limit has to be checked in a wider type, and a refused size must leave the width at 0.
    Bitmap bitmap;
    EXPECT_THROW(bitmap.SetSize(100000, 100000), std::length_error);
    EXPECT_THROW(bitmap.SetSize(INT_MAX, 2), std::length_error);
    EXPECT_EQ(bitmap.Width(), 0);
    // A negative side is not an error but counts as zero, unlike a size that is too large.
    bitmap.SetSize(-5, 3);
    EXPECT_EQ(bitmap.Width(), 0);
}

// Writes the text into the pipe to the parent.
void Tell(int pipeFd, const std::string& text)
{
    // Writes straight to the descriptor, because the child ends with _exit, which would not flush
    // a stream's buffer. The result is stored to quiet the compiler's warning about an unused
    // return value.
    const ssize_t ignored = write(pipeFd, text.data(), text.size());
    (void)ignored;
}

// Runs body in a child process and returns its exit status and what it wrote to the pipe.
struct ChildResult {
    // Stays -1 when no pipe could be made, which no test takes for success. Otherwise it is the
    // exit status, or 128 plus the signal number if the child was killed.
    int status = -1;
    std::string message;
};

// Keeps resource limits, given-up user rights and crashes inside a forked process, so the test
// program itself goes on unchanged. The body's return value becomes the exit status and its text
// comes back through the pipe.
ChildResult RunInChild(const std::function<int(int pipeFd)>& body)
{
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The child must end here. If it returned into the test it would run the rest of it a
        // second time, and its copy of TempDir would delete the parent's directory.
        _exit(body(fds[1]));
    }
    // The parent has to close its own copy of the writing end. As long as one is open, the read
    // loop below never sees the end of the pipe and would wait forever.
    close(fds[1]);
    ChildResult result;
    char buffer[512];
    // Reads until the child has closed the pipe and only then waits for it. The other order could
    // lock both up, with the child blocked on a full pipe.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.message.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 11 reports 139, which stays apart from the small numbers the bodies
    // return.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// ---- Impossible sizes ------------------------------------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test stands in an #if of its own, because a preprocessor without __has_feature could
// not parse it on the same line as the defined() check.
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// The process's peak of mapped memory so far, in kB.
long PeakMappedKb()
{
    // VmPeak is a high-water mark that does not fall when memory is freed, so even a large block
    // allocated and released at once shows in the difference of two readings.
    std::ifstream status("/proc/self/status");
    // Calling rfind with position 0 matches only at the start of the line. The number is parsed
    // after the seven characters of the label; stol skips the blanks before it and stops at the
    // unit. Without such a line the result is -1.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmPeak:", 0) == 0) return std::stol(line.substr(7));
    return -1;
}

// Runs body in a child process limited to 1 GB of address space (the address sanitizer reserves far more
// for itself: there the limit is left out), and fails it when the body mapped more than 64 MB meanwhile.
// The body's own status otherwise: 0 when it went as expected.
ChildResult RunInSmallAddressSpace(const std::function<int(int pipeFd)>& body)
{
    return RunInChild([&](int out) {
        if (!UnderAddressSanitizer) {
            // The limit is set for both the soft and the hard value, in the child only. An
            // allocation beyond it fails at once instead of taking the machine's memory. A limit
            // that cannot be set gives status 3.
            const rlimit limit{1L << 30, 1L << 30};
            if (setrlimit(RLIMIT_AS, &limit) != 0) return 3;
        }
        // Measured after the limit is set and before the body runs, so what the test program had
        // already mapped is not counted against the body.
        const long before = PeakMappedKb();
        const int status = body(out);
        const long grown = PeakMappedKb() - before;
        // Too much memory overrides the body's own result: even a correct refusal fails with
        // status 2 if more than 65536 kB were mapped on the way. An unreadable peak also fails,
        // since nothing could then be said about it.
        if (before < 0 || grown > 64 * 1024) {
            Tell(out, " [" + std::to_string(grown) + " kB mapped]");
            return 2;
        }
        return status;
    });
}

// A side of zero makes the pixel count zero, so a limit on the product alone would let 0 x 2^31-1
// through, and work done row by row would still be enormous. The sides must be checked as well.
TEST(ImpossibleSizes, HeadersWithASideOfZeroOrTooManyPixelsAreRefusedBeforeAnythingIsAllocated)
{
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"0 x 2^31-1", Build({.width = 0, .height = 0x7FFFFFFF})},
        {"2^31-1 x 0", Build({.width = 0x7FFFFFFF, .height = 0})},
        {"0 x -(2^31-1), top-down", Build({.width = 0, .height = -0x7FFFFFFF})},
        {"65535 x 65535", Build({.width = 65535, .height = 65535})},
        {"0 x 65535 in the oldest header", Build({.headerSize = 12, .width = 0, .height = 65535})},
        {"65535 x 0 with a colour table", Build({.width = 65535, .height = 0, .bitsPerPixel = 8,
                                                 .table = std::vector<TColor>(256), .pixels = Bytes(4)})},
        {"0 x 0", Build({.width = 0, .height = 0, .pixels = Bytes(4)})},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("impossible.bmp");
        WriteBytes(path, c.file);
        // Status 0 means the expected FileError, 1 that the file was loaded, and 4 another
        // exception. Running out of memory thus counts as a failure and not as a refusal.
        const ChildResult child = RunInSmallAddressSpace([&](int out) {
            Bitmap bitmap;
            try {
                bitmap.LoadFromFile(path);
            } catch (const FileError& error) {
                Tell(out, error.what());
                return 0;
            } catch (const std::exception& error) {
                Tell(out, error.what());
                return 4;
            }
            return 1;
        });
        EXPECT_EQ(child.status, 0) << (child.status == 1 ? "loaded" : child.message);
        // The reader's error for a malformed file, naming it and the size it claims.
        EXPECT_EQ(child.message.rfind("Cannot read picture \"" + path + "\": picture of ", 0), 0u) << child.message;
    }
}

// Such a bitmap may exist in memory but must not reach the disk. The huge sides are tried in a
// child with limited memory, while the saving half uses small sides in the test process itself.
TEST(ImpossibleSizes, ABitmapWithASideOfZeroHoldsNoPixelsAndIsNeverWritten)
{
    const Size sizes[] = {{0, INT_MAX}, {INT_MAX, 0}, {-INT_MAX, INT_MAX}, {INT_MAX, -1}, {0, 0}};
    TempDir dir;
    for (const Size size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const ChildResult child = RunInSmallAddressSpace([&](int) {
            Bitmap bitmap;
            bitmap.SetSize(size.width, size.height);
            // A negative side becomes 0 and the other keeps its value, however large: {0, INT_MAX}
            // reports a height of INT_MAX although no pixel exists.
            if (bitmap.Width() != std::max(size.width, 0) || bitmap.Height() != std::max(size.height, 0)) return 5;
            // Nothing to draw on, nothing read back.
            bitmap.canvas().SetPixel(0, 0, Legend.at('R'));
            // Reading outside the canvas gives 0, so the red written just before must have gone
            // nowhere.
            if (bitmap.canvas().Pixel(0, 0) != 0) return 6;
            return 0;
        });
        EXPECT_EQ(child.status, 0) << child.message;

        Bitmap bitmap;
        // Cuts large sides down to 3 and leaves zero and negative ones alone, so {0, INT_MAX}
        // becomes 0 x 3. The picture still has no pixels, and no limited child is needed.
        bitmap.SetSize(std::min(size.width, 3), std::min(size.height, 3));
        try {
            bitmap.SaveToFile(dir.File("empty.bmp"));
            ADD_FAILURE() << "saved";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find("holds no pixels"), std::string::npos) << error.what();
        }
        std::int32_t counter = 0;
        // Saving under a numbered name has to refuse the empty picture too, and before it creates
        // a file.
        EXPECT_THROW(bitmap.SaveToNewFile(counter, [&](std::int32_t n) { return dir.File(std::to_string(n)); }),
                     FileError);
        // The directory must be empty after both attempts, with neither a target nor a temporary
        // file in it.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{});
    }
    const ChildResult tooLarge = RunInSmallAddressSpace([](int) {
        Bitmap bitmap;
        try {
            bitmap.SetSize(65535, 65535);
        } catch (const std::length_error&) {
            // A refused size must leave the bitmap as it was, with a width of 0; status 7 tells a
            // half-made change apart from a size that was accepted.
            return bitmap.Width() == 0 ? 0 : 7;
        }
        return 1;
    });
    EXPECT_EQ(tooLarge.status, 0) << tooLarge.message;
}

// Saves a size x size bitmap under path in a child process that is first prepared (false: it could not
// be); status 0 and the error's text when the save failed as it should, 1 when it succeeded, 3 when the
// preparation failed.
ChildResult SaveInChild(const std::string& path, int size, const std::function<bool()>& prepare)
{
    return RunInChild([&](int out) {
        // The preparation runs inside the child, so dropped rights or a file size limit end with
        // it and do not reach later tests.
        if (!prepare()) return 3;
        Bitmap bitmap;
        bitmap.SetSize(size, size);
        try {
            bitmap.SaveToFile(path);
        } catch (const FileError& error) {
            Tell(out, error.what());
            return 0;
        }
        return 1;
    });
}

// An ordinary user could still write to the old file itself, because only its directory is
// read-only. The expected failure therefore also shows that saving needs to create a file beside
// the target and does not overwrite the old one in place.
TEST(BmpSaving, ARefusedSaveInAReadOnlyDirectoryLeavesTheOldFileAndNothingElse)
{
    TempDir dir;
    const std::string path = dir.File("picture.bmp");
    WriteBytes(path, {'o', 'l', 'd'});
    // Takes the write permission from everybody but leaves reading and entering open to others.
    // Otherwise the child's changed user could not even reach the old file inside a directory made
    // for its owner alone.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The superuser ignores permissions: the save runs in a child that has given them up.
    const ChildResult child =
        SaveInChild(path, 4, [] { return geteuid() != 0 || setresuid(65534, 65534, 65534) == 0; });
    ASSERT_EQ(child.status, 0) << "the save did not fail: " << child.message;
    EXPECT_NE(child.message.find(std::strerror(EACCES)), std::string::npos) << child.message;
    EXPECT_NE(child.message.find(path), std::string::npos) << child.message;
    // The parent still has its own rights, so it can read the old file and list the directory
    // after the child has ended.
    EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"picture.bmp"});
}

TEST(BmpSaving, AWriteThatFailsMidwayLeavesTheOldFileAndNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.File("picture.bmp");
    WriteBytes(path, {'o', 'l', 'd'});
    // A file size limit stands in for a full disk: the write fails after the first kilobyte.
    const ChildResult child = SaveInChild(path, 100, [] {
        // By default this signal kills a process that writes past its file size limit. Ignored, it
        // lets the write fail with EFBIG, so the save can report the error and clean up after
        // itself.
        std::signal(SIGXFSZ, SIG_IGN);
        // A 100 x 100 picture takes 54 + 300 * 100 = 30054 bytes, so the limit of 1024 strikes
        // well inside the file and not at its creation. The pipe that carries the message is not
        // subject to it.
        const rlimit limit{1024, 1024};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });
    ASSERT_EQ(child.status, 0) << "the save did not fail: " << child.message;
    EXPECT_NE(child.message.find(std::strerror(EFBIG)), std::string::npos) << child.message;
    EXPECT_NE(child.message.find(path), std::string::npos) << child.message;
    EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
    // The part already written must be removed when the save fails; a leftover would appear here
    // under a second name.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"picture.bmp"});
}

TEST(BmpSaving, TargetsThatCannotBeWrittenGiveTheSystemsMessage)
{
    TempDir dir;
    fs::create_directory(dir.File("folder"));
    WriteBytes(dir.File("plain"), {'x'});
    struct Case {
        const char* name;
        std::string path;
        // Two of the texts are the system's own, while the directory case expects a sentence of
        // the program's, so it has to be recognised as a directory and not merely fail somewhere.
        std::string message;
    } const cases[] = {
        {"missing directory", dir.File("nowhere/picture.bmp"), std::strerror(ENOENT)},
        {"a file taken for a directory", dir.File("plain/picture.bmp"), std::strerror(ENOTDIR)},
        {"an existing directory", dir.File("folder"), "a directory, not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap;
        bitmap.SetSize(3, 3);
        try {
            bitmap.SaveToFile(c.path);
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            // The message must name the path that was asked for, not that of a temporary file.
            EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos) << error.what();
        }
    }
    // The target directory is empty, so an implementation that cleared the way before writing
    // could have deleted it.
    EXPECT_TRUE(fs::is_directory(dir.File("folder")));
    EXPECT_TRUE(fs::is_empty(dir.File("folder")));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "plain"}));
}

// A file replaced by way of a temporary one would take on the temporary's permissions unless they
// are carried over, and a new file could end up with stricter ones than usual. Both are checked
// here.
TEST(BmpSaving, ANewFileGetsOrdinaryPermissionsAndAReplacedOneKeepsItsOwn)
{
    TempDir dir;
    const std::string path = dir.File("picture.bmp");
    const std::string fresh = dir.File("fresh.bmp");
    // The old file is much longer than the new one, so a save that left the old tail in place
    // would be noticed by its size.
    WriteBytes(path, Bytes(5000, 'x'));
    // The mode 0604 differs from what a new file gets under the mask below, so finding it
    // afterwards shows that it was kept and not produced by chance.
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    Bitmap bitmap;
    bitmap.SetSize(2, 2);
    FillRandom(bitmap, 5);
    // The mask belongs to the whole process, so it is fixed for the two saves and then put back.
    // With 022 an ordinary new file gets 0666 without the group's and others' write bits, which is
    // 0644.
    const mode_t mask = umask(022);
    bitmap.SaveToFile(path);
    bitmap.SaveToFile(fresh);
    umask(mask);
    // Each row of two pixels needs 6 bytes and is padded to 8, so the file has 54 + 16 = 70 bytes.
    EXPECT_EQ(ReadBytes(path).size(), 54u + 8 * 2);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"fresh.bmp", "picture.bmp"}));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // st_mode also holds the file type, which the mask 07777 removes before the comparison.
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    ASSERT_EQ(stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

}  // namespace
