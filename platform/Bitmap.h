#pragma once
// An off-screen picture with its own canvas, read from and written to Windows BMP files.

#include "Canvas.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Platform {

// A file operation that failed; what() carries the system's message and the file name.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Bitmap {
public:
    Bitmap();
    ~Bitmap();

    // A monochrome bitmap is saved with one bit per pixel and a black-and-white colour table.
    bool Monochrome = false;

    void SetSize(int width, int height);
    int Width() const { return canvas_->Width(); }
    int Height() const { return canvas_->Height(); }
    Canvas& canvas() { return *canvas_; }
    const Canvas& canvas() const { return *canvas_; }

    // Both throw FileError; a failed save leaves any file of that name as it was.
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

private:
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace Platform
