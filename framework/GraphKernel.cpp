// GraphKernel's state at start-up, the program name, and the palette operations.
#include "GraphKernel.h"

#include "FensterGraf.h"

namespace GraphKernel {

// Red, green and blue levels in 0..63; InitPalette multiplies them by 4, so 63 becomes 252.
const std::uint8_t BaseColours[16][3] = {
    {0, 0, 0},    {0, 0, 40},   {0, 40, 0},   {0, 40, 40},  {40, 7, 7},   {40, 0, 40},
    {40, 30, 0},  {49, 49, 49}, {26, 26, 26}, {0, 0, 63},   {9, 63, 9},   {0, 63, 63},
    {63, 10, 10}, {44, 0, 63},  {63, 63, 18}, {63, 63, 63}};

// Startup puts this in InitProc and StepProc, so both stay callable until a program sets its own.
void EmptyProc() {}

// Cuts the folder first, so a dot in a folder name cannot count: "/opt/v1.2/plot.exe" gives
// "plot".
std::string DeriveProgramName(const std::string& executablePath)
{
    const std::size_t slash = executablePath.find_last_of('/');
    std::string name = slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A leading dot is no extension, so ".plot" stays whole; only the last extension goes, "a.b.c"
    // giving "a.b".
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

void Startup(const std::string& executablePath)
{
    TextAlignH = 0;
    TextAlignV = 0;
    ColourMode = true;
    FillColour = Platform::MakeColour(255, 255, 255);
    OutlineStyle = Platform::PenStyle::Solid;
    // The colour numbers all stay 0 until InitPalette assigns them, so OutlineColour and
    // TextBackground below also start at 0.
    Black = Blue = Green = Cyan = Red = Magenta = Brown = LightGray = DarkGray = LightBlue = LightGreen = LightCyan =
        LightRed = LightMagenta = Yellow = White = 0;
    OutlineColour = White;
    TextBackground = White;
    ProgramName = DeriveProgramName(executablePath);
    StatusText.clear();
    DialogHint.clear();
    GermanCaptions = true;
    InitProc = EmptyProc;
    StepProc = EmptyProc;
}

// Red goes in the low byte: factor 4 with levels 40, 7, 7 gives 160, 28, 28, packed as 0x1C1CA0.
void SetPaletteEntry(std::int32_t number, std::int32_t factor, std::int32_t red, std::int32_t green,
                     std::int32_t blue)
{
    // Packed without masking, as the caller's products are meant to lie in 0..255 each.
    const std::uint32_t packed = static_cast<std::uint32_t>(factor * red) +
                                 (static_cast<std::uint32_t>(factor * green) << 8) +
                                 (static_cast<std::uint32_t>(factor * blue) << 16);
    // The entry takes the colour the surface actually shows: written to pixel (0, 0) and read back.
    TColor realised = packed & 0xFFFFFFu;
    // Without a surface that has pixels, the entry keeps the computed colour; otherwise pixel (0,
    // 0) is left overwritten.
    if (DrawingCanvas != nullptr && DrawingCanvas->Width() > 0 && DrawingCanvas->Height() > 0) {
        DrawingCanvas->SetPixel(0, 0, packed);
        realised = DrawingCanvas->Pixel(0, 0);
    }
    FensterGraf::Palette[number] = realised;
}

void InitPalette()
{
    // The sixteen base colours repeat through the table, so entry 20 gets the levels of entry 4.
    for (std::int32_t n = 0; n <= 255; ++n) {
        const std::uint8_t* levels = BaseColours[n % 16];
        SetPaletteEntry(n, 4, levels[0], levels[1], levels[2]);
    }
    White = 15;
    Black = 0;
    Blue = 1;
    Green = 2;
    Cyan = 3;
    Red = 4;
    Magenta = 5;
    Brown = 6;
    LightGray = 7;
    DarkGray = 8;
    LightBlue = 9;
    LightGreen = 10;
    LightCyan = 11;
    LightRed = 12;
    LightMagenta = 13;
    Yellow = 14;
    // The loop gave entry 15 only 252 per channel; this makes it full white, while 31, 47 and so
    // on keep 252. Being the last write, it also leaves pixel (0, 0) white.
    SetPaletteEntry(15, 1, 255, 255, 255);
    SetTextBackground(White);
}

}  // namespace GraphKernel
