// A surface recorded as an H.264 MP4 video, read back with FFmpeg's own programs: every frame there, each
// showing the surface as it was when it was added, in a file that decodes without an error; a slow
// encoder holding its caller back instead of losing frames; and failures at the start, during the
// recording (from the recorder's thread) and at the end, each an error that names the file.
#include "Canvas.h"
#include "ScratchDirectoryTest.h"
#include "ScreenRecorder.h"
#include "VideoEncoder.h"
#include "VideoProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Platform::MakeColour;

class ScreenRecording : public ScratchDirectoryTest {
protected:
    ScreenRecording() : ScratchDirectoryTest("screen-recording") {}

    // A fresh file in the scratch directory, open for writing.
    int Open(const std::string& name)
    {
        path = (dir / name).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        return fd;
    }

    std::string path;
};

// One filled rectangle in the canvas's brush colour.
void Fill(Platform::Canvas& canvas, Platform::TColor colour, int left, int top, int right, int bottom)
{
    canvas.brush.Color = colour;
    canvas.FillRect(left, top, right, bottom);
}

// The mean of one channel over a square of the decoded frame.
double Mean(const std::vector<std::uint8_t>& frames, int frame, int width, int height, int channel, int x0, int y0,
            int size)
{
    const std::size_t frameBytes = static_cast<std::size_t>(width) * height * 3;
    double sum = 0;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x)
            sum += frames[frame * frameBytes + (static_cast<std::size_t>(y) * width + x) * 3 + channel];
    return sum / (size * size);
}

TEST_F(ScreenRecording, EveryFrameShowsTheSurfaceAsItWasWhenAdded)
{
    // An odd size: the video drops the last column and row.
    Platform::Canvas canvas(323, 243, MakeColour(0, 0, 0));
    constexpr int Frames = 40;
    const int fd = Open("moving.mp4");
    {
        Platform::ScreenRecorder recorder(canvas, fd, path, 30);
        EXPECT_EQ(recorder.Format().Width, 322);
        EXPECT_EQ(recorder.Format().Height, 242);
        // A square that moves on by 5 pixels each frame, the last one erased first, and a red bar that grows:
        // only the changes go from one frame to the next.
        Fill(canvas, MakeColour(0, 0, 255), 0, 200, 322, 242);
        for (int k = 0; k < Frames; ++k) {
            if (k > 0) Fill(canvas, MakeColour(0, 0, 0), 10 + 5 * (k - 1), 20, 10 + 5 * (k - 1) + 40, 60);
            Fill(canvas, MakeColour(255, 255, 255), 10 + 5 * k, 20, 10 + 5 * k + 40, 60);
            Fill(canvas, MakeColour(255, 0, 0), 0, 100, 8 * (k + 1), 140);
            recorder.AddFrame();
        }
        EXPECT_EQ(recorder.Frames(), Frames);
        recorder.Finish({{"title", "moving square"}, {"comment", "one of 40 frames"}});
        recorder.WaitUntilDone();
        EXPECT_EQ(recorder.Error(), "");
        EXPECT_GT(recorder.BytesWritten(), 0u);
    }
    ::close(fd);

    EXPECT_EQ(VideoProbe::DecodeErrors(path), "");
    auto facts = VideoProbe::Facts(path);
    EXPECT_EQ(facts["codec_name"], "h264");
    EXPECT_EQ(facts["profile"], "Constrained Baseline") << "the profile every player plays";
    EXPECT_EQ(facts["pix_fmt"], "yuv420p");
    EXPECT_EQ(facts["width"], "322");
    EXPECT_EQ(facts["height"], "242");
    EXPECT_EQ(facts["r_frame_rate"], "30/1");
    EXPECT_EQ(facts["nb_read_frames"], std::to_string(Frames));
    EXPECT_EQ(facts["TAG:title"], "moving square");
    EXPECT_EQ(facts["TAG:comment"], "one of 40 frames");

    const std::vector<std::uint8_t> frames = VideoProbe::DecodedFrames(path);
    ASSERT_EQ(frames.size(), std::size_t{Frames} * 322 * 242 * 3);
    for (int k = 0; k < Frames; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        // The square where frame k put it, white; where frame k - 1 had it (and no more), black again.
        EXPECT_GT(Mean(frames, k, 322, 242, 1, 10 + 5 * k + 15, 30, 10), 230);
        if (k > 0) {
            EXPECT_LT(Mean(frames, k, 322, 242, 1, 10 + 5 * (k - 1), 30, 4), 25);
        }
        // The bar's end: red up to column 8 (k + 1), black beyond it.
        EXPECT_GT(Mean(frames, k, 322, 242, 0, 8 * (k + 1) - 6, 110, 4), 200);
        EXPECT_LT(Mean(frames, k, 322, 242, 1, 8 * (k + 1) - 6, 110, 4), 40);
        if (8 * (k + 1) + 10 < 320) {
            EXPECT_LT(Mean(frames, k, 322, 242, 0, 8 * (k + 1) + 6, 110, 4), 25);
        }
        // Blue stays blue at the bottom, black stays black at the top.
        EXPECT_GT(Mean(frames, k, 322, 242, 2, 100, 215, 10), 230);
        EXPECT_LT(Mean(frames, k, 322, 242, 2, 280, 2, 10), 25);
    }
    // Flat colours come back as they were drawn: the conversion and the stream's colour tags agree (a
    // mismatch of BT.601 and BT.709 would turn pure red's green to 24).
    const struct {
        int x, y;
        int rgb[3];
    } flat[] = {{100, 215, {0, 0, 255}}, {20, 110, {255, 0, 0}}, {200, 5, {0, 0, 0}}};
    for (const auto& area : flat) {
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(Mean(frames, Frames - 1, 322, 242, channel, area.x, area.y, 8), area.rgb[channel], 6)
                << "channel " << channel << " at " << area.x << "," << area.y;
        }
    }
}

// Pictures of noise: every pixel changes from one to the next, which costs the encoder most and the
// caller (one copy of the picture) little.
class NoiseFrames {
public:
    NoiseFrames(int width, int height)
    {
        std::mt19937 random(7);
        for (auto& picture : pictures_) {
            picture = std::make_unique<Platform::Canvas>(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    picture->SetPixel(x, y, static_cast<Platform::TColor>(random() & 0xFFFFFF));
        }
    }
    void DrawNext(Platform::Canvas& canvas) { canvas.Draw(0, 0, *pictures_[next_++ % pictures_.size()]); }

private:
    std::array<std::unique_ptr<Platform::Canvas>, 3> pictures_;
    std::size_t next_ = 0;
};

TEST_F(ScreenRecording, ASlowEncoderHoldsTheCallerBackAndLosesNoFrame)
{
    Platform::Canvas canvas(640, 480, MakeColour(0, 0, 0));
    NoiseFrames noise(640, 480);
    constexpr int Frames = 12;
    const int fd = Open("noise.mp4");
    std::chrono::steady_clock::duration held{};
    {
        Platform::ScreenRecorder recorder(canvas, fd, path, 30, 1);
        for (int k = 0; k < Frames; ++k) {
            noise.DrawNext(canvas);
            held += recorder.AddFrame();
        }
        recorder.Finish({});
        recorder.WaitUntilDone();
        EXPECT_EQ(recorder.Error(), "");
    }
    ::close(fd);
    EXPECT_GT(held.count(), 0) << "with room for one frame the caller waited for the encoder";
    EXPECT_EQ(VideoProbe::Facts(path)["nb_read_frames"], std::to_string(Frames));
    EXPECT_EQ(VideoProbe::DecodeErrors(path), "");
}

// The process may write files of at most `bytes` bytes while it lives; a longer write fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }

private:
    rlimit previous_{};
};

TEST_F(ScreenRecording, AFileThatCannotGrowStopsTheRecordingWithAnErrorThatNamesTheFile)
{
    Platform::Canvas canvas(640, 480, MakeColour(0, 0, 0));
    NoiseFrames noise(640, 480);
    const int fd = Open("limited.mp4");
    std::string error;
    {
        const FileSizeLimit limit(256 * 1024);
        Platform::ScreenRecorder recorder(canvas, fd, path, 30);
        // The error comes from the recorder's thread, and with a frame added after it.
        for (int k = 0; k < 200 && error.empty(); ++k) {
            noise.DrawNext(canvas);
            try {
                recorder.AddFrame();
            } catch (const Platform::FileError& failure) {
                error = failure.what();
            }
        }
        EXPECT_TRUE(recorder.Done());
        EXPECT_EQ(recorder.Error(), error);
        EXPECT_THROW(recorder.AddFrame(), Platform::FileError) << "nothing more is taken";
    }
    ::close(fd);
    EXPECT_NE(error.find("\"" + path + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
}

TEST_F(ScreenRecording, FailuresAtTheStartAndAtTheEndAreReportedToo)
{
    Platform::Canvas canvas(64, 48, MakeColour(0, 0, 0));
    // A full disk takes not even the file's header.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    try {
        Platform::ScreenRecorder recorder(canvas, full, "full.mp4", 30);
        ADD_FAILURE() << "no error";
    } catch (const Platform::FileError& failure) {
        EXPECT_NE(std::string(failure.what()).find("\"full.mp4\": " + std::string(std::strerror(ENOSPC))),
                  std::string::npos)
            << failure.what();
    }
    ::close(full);

    // Output that cannot seek (a pipe) takes the frames, but not the index that MP4 writes at the end.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    {
        Platform::ScreenRecorder recorder(canvas, pipeEnds[1], "piped.mp4", 30);
        for (int k = 0; k < 3; ++k) recorder.AddFrame();
        recorder.Finish({});
        recorder.WaitUntilDone();
        EXPECT_NE(recorder.Error().find("\"piped.mp4\": " + std::string(std::strerror(ESPIPE))), std::string::npos)
            << recorder.Error();
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST(VideoEncoder, RefusesSizesThatH264CannotTake)
{
    for (const auto& [width, height] : {std::pair{321, 240}, std::pair{320, 241}, std::pair{0, 240}, std::pair{2, 0}}) {
        EXPECT_THROW(Platform::VideoEncoder(-1, "odd.mp4", {width, height, 30}), Platform::FileError)
            << width << " x " << height;
    }
    EXPECT_EQ(Platform::EvenVideoSize(1025), 1024);
    EXPECT_EQ(Platform::EvenVideoSize(1024), 1024);
}

}  // namespace
