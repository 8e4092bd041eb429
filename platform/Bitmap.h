#pragma once
// An off-screen picture with its own canvas, read from and written to Windows BMP files.

#include "Canvas.h"
#include "FileError.h"
#include "FileWriting.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace Platform {

class Bitmap {
public:
    // The largest picture held in memory: 128 MB of 32-bit pixels. Larger sizes are refused, never allocated.
    static constexpr std::int64_t MaxPixels = std::int64_t{32} * 1024 * 1024;

    Bitmap();
    ~Bitmap();
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;

    // A monochrome bitmap is saved with one bit per pixel and a black-and-white colour table: a pixel is
    // white when its luminance 0.299 R + 0.587 G + 0.114 B is at least half of full scale (127.5), else
    // black. Loading sets it when the file has one bit per pixel.
    bool Monochrome = false;

    // Negative sizes count as 0; a bitmap with a side of 0 has no pixels and allocates none, whatever
    // its other side. Throws std::length_error beyond MaxPixels.
    void SetSize(int width, int height);
    int Width() const { return canvas_->Width(); }
    int Height() const { return canvas_->Height(); }
    Canvas& canvas() { return *canvas_; }
    const Canvas& canvas() const { return *canvas_; }

    // Reads uncompressed BMP files of 1, 4, 8, 16, 24 and 32 bits per pixel (bottom-up or top-down,
    // with bit-field masks where they apply) and run-length encoded ones of 4 and 8 bits. Headers are
    // checked against the file before anything is allocated; a malformed, unsupported or too large file,
    // and one whose picture has no pixels (a side of 0), throws FileError and leaves the bitmap as it was. Pixels the file does not supply (truncated data, skipped by run-length deltas)
    // are black.
    void LoadFromFile(const std::string& path);
    // Writes an uncompressed BMP of exactly the bitmap's size: 24 bits per pixel, or 1 bit when
    // Monochrome, by ReplaceFile's rules (FileWriting.h): a failed save throws FileError and leaves any
    // file of that name as it was, a link is followed, and only a plain file is ever replaced. A bitmap
    // without pixels is refused like a file that cannot be written: other programs, and LoadFromFile,
    // refuse to read such a picture.
    void SaveToFile(const std::string& path) const;
    // The same picture under the first free name of a numbered series, by WriteNumberedFile's rules: it
    // never replaces anything. Returns the name used.
    std::string SaveToNewFile(std::int32_t& counter, const NumberedName& nameOf) const;

private:
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace Platform
