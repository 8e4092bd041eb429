#pragma once
// An H.264 video in an MP4 file, made with FFmpeg's libavcodec and libavformat from frames of the surface's
// 32-bit pixels.
//
// The file is what slide programs and browsers play without a codec pack: H.264 (x264, 4:2:0 chroma,
// BT.709 colours in the video range) in an MP4 container with a fixed frame rate. Screen pictures change
// little from one frame to the next: the colour conversion touches only what changed, and the encoder's
// settings make an unchanged block cost next to nothing.
//
//     Platform::VideoEncoder video(fd, "film.mp4", {1600, 1024, 30});
//     video.AddFrame(pixels, stride, changed);   // as often as there are frames
//     video.Finish({{"title", "..."}});          // the file is complete and plays
//
// The encoder writes through the file descriptor it is given, which must allow seeking and reading: MP4
// keeps the index of the frames in a box written at the end; Finish then moves the frames back and puts the
// index in front of them ("faststart"), so that the video plays while it loads. Errors (a full disk, an
// encoder that cannot start) throw FileError naming the file.

#include "FileError.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

struct VideoFormat {
    int Width = 0;   // even, at least 2
    int Height = 0;  // even, at least 2
    int FramesPerSecond = 30;
};

// A rectangle of pixels: columns Left..Right - 1, rows Top..Bottom - 1.
struct VideoRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Container metadata as key and value: "title", "comment", "description", "artist", ... (UTF-8).
using VideoMetadata = std::vector<std::pair<std::string, std::string>>;

// The largest even number not above size: H.264 in 4:2:0 needs even frame sizes, so a screen of odd size
// loses its last row or column.
constexpr int EvenVideoSize(int size)
{
    return size - size % 2;
}

class VideoEncoder {
public:
    VideoEncoder(int fd, const std::string& fileName, const VideoFormat& format);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    const VideoFormat& Format() const { return format_; }

    // One frame of Format().Width x Format().Height pixels, each a word 0xXXRRGGBB (the top byte is
    // ignored), rows `stride` words apart, top row first, in which only the `changed` rectangles differ
    // from the last frame (the first frame is taken whole). It is shown for 1 / FramesPerSecond seconds.
    void AddFrame(const std::uint32_t* pixels, std::ptrdiff_t stride, std::span<const VideoRect> changed);
    // The same with every pixel changed.
    void AddFrame(const std::uint32_t* pixels, std::ptrdiff_t stride);
    // Encodes the frames the encoder still holds back, writes the index and the metadata. Afterwards the
    // file is complete; nothing more may be added.
    void Finish(const VideoMetadata& metadata);

    std::int64_t Frames() const { return frames_; }
    // Bytes handed to the file so far; may be read from any thread.
    std::uint64_t BytesWritten() const { return bytesWritten_.load(std::memory_order_relaxed); }

    // What the MP4 file's writing needs from the descriptor; the callbacks of FFmpeg's I/O reach it.
    struct Output {
        int Fd = -1;
        int Error = 0;  // errno of the first failed write or seek
        std::atomic<std::uint64_t>* Bytes = nullptr;
    };

private:
    struct Codec;
    [[noreturn]] void Fail(const std::string& what) const;
    // The same with the system's message for an error number.
    [[noreturn]] void FailWith(int error) const;
    void Check(int result, const char* what) const;
    // Writes the packets the encoder has ready.
    void Encode();
    // The pixels of the rectangle, widened to even edges, into the frame's luma and chroma planes.
    void Convert(const std::uint32_t* pixels, std::ptrdiff_t stride, VideoRect area);

    VideoFormat format_;
    std::string fileName_;
    std::atomic<std::uint64_t> bytesWritten_{0};
    Output output_;
    std::unique_ptr<Codec> codec_;
    std::int64_t frames_ = 0;
    bool finished_ = false;
};

}  // namespace Platform
