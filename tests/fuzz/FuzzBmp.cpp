// The BMP reader on any bytes, read from a file in memory as from a file on disk: it either refuses the
// file with its error or gives a picture within the size limit, and never reads or writes out of bounds
// (the sanitizers watch that), never allocates beyond the limit (libFuzzer watches that) and never hangs.
#include "Bitmap.h"
#include "FuzzInput.h"

#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = Fuzzing::Text(data, size);
    const int fd = memfd_create("picture.bmp", MFD_CLOEXEC);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) Fuzzing::Fail("no file in memory", input);
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    Platform::Bitmap picture;
    picture.SetSize(2, 1);
    picture.canvas().SetPixel(0, 0, Platform::MakeColour(255, 0, 0));
    try {
        picture.LoadFromFile(path);
    } catch (const Platform::FileError& error) {
        close(fd);
        // A refused file leaves the bitmap as it was.
        if (picture.Width() != 2 || picture.Height() != 1 || picture.canvas().Pixel(0, 0) != Platform::MakeColour(255, 0, 0))
            Fuzzing::Fail(std::string("a refused file changed the bitmap: ") + error.what(), input);
        if (std::string(error.what()).find(path) == std::string::npos)
            Fuzzing::Fail(std::string("the error does not name the file: ") + error.what(), input);
        return 0;
    }
    close(fd);
    const std::int64_t width = picture.Width(), height = picture.Height();
    if (width <= 0 || height <= 0 || width * height > Platform::Bitmap::MaxPixels)
        Fuzzing::Fail("a picture of " + std::to_string(width) + " x " + std::to_string(height) + " was read", input);
    // Every pixel of the picture can be read; the corners stand for the rest.
    const std::int64_t corners[4][2] = {{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}};
    for (const auto& corner : corners) (void)picture.canvas().Pixel(corner[0], corner[1]);
    return 0;
}
