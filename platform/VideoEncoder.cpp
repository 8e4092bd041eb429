// H.264 in MP4 through FFmpeg's libavcodec and libavformat (see VideoEncoder.h).
#include "VideoEncoder.h"

#include "CodePage.h"
#include "FfmpegLibraries.h"
#include "Translation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// x264's settings for screen pictures. "ultrafast" encodes a 1600 x 1024 frame of the program's screen in a
// few milliseconds on one core, which the animation's fastest speed needs; it also leaves out the tools
// that some players lack (B-frames, CABAC), so the stream is Constrained Baseline, which every player
// plays. A constant quality of 23 keeps text and one-pixel curves sharp, and an unchanged black block
// costs almost nothing, so a minute of animation takes a few megabytes.
constexpr const char* EncoderPreset = "ultrafast";
constexpr const char* EncoderQuality = "23";
// A key frame every few seconds, so that slide programs can jump within the video without a long decode.
constexpr int SecondsPerKeyFrame = 5;
// The I/O buffer between the muxer and the file.
constexpr int OutputBufferBytes = 1 << 16;

int WriteToFile(void* opaque, std::uint8_t* data, int size)
{
    auto* output = static_cast<VideoEncoder::Output*>(opaque);
    int done = 0;
    while (done < size) {
        const ::ssize_t n = ::write(output->Fd, data + done, static_cast<std::size_t>(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing would be retried for ever.
            if (output->Error == 0) output->Error = n < 0 ? errno : ENOSPC;
            return AVERROR(output->Error);
        }
        done += static_cast<int>(n);
        output->Bytes->fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
    }
    return size;
}

std::int64_t SeekInFile(void* opaque, std::int64_t offset, int whence)
{
    auto* output = static_cast<VideoEncoder::Output*>(opaque);
    if (whence & AVSEEK_SIZE) {
        struct stat info {};
        if (::fstat(output->Fd, &info) != 0) return AVERROR(errno);
        return info.st_size;
    }
    const ::off_t at = ::lseek(output->Fd, static_cast<::off_t>(offset), whence & ~AVSEEK_FORCE);
    if (at < 0) {
        if (output->Error == 0) output->Error = errno;
        return AVERROR(errno);
    }
    return at;
}

// ---- The index first ("faststart") ----------------------------------------------------------------------
// A video that begins with its index plays while it is still loading, from a learning platform say. The
// muxer writes the index last and then moves the frames back to make room for it at the front, reading them
// again through a second context over the same file, which it asks the format context's io_open for: here
// one that reads the program's descriptor at a position of its own (pread), so the writing is undisturbed.
struct ReadBack {
    int Fd = -1;
    std::int64_t At = 0;
};

int ReadBackPacket(void* opaque, std::uint8_t* data, int size)
{
    auto* back = static_cast<ReadBack*>(opaque);
    for (;;) {
        const ::ssize_t n = ::pread(back->Fd, data, static_cast<std::size_t>(size), static_cast<::off_t>(back->At));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return AVERROR(errno);
        if (n == 0) return AVERROR_EOF;
        back->At += n;
        return static_cast<int>(n);
    }
}

std::int64_t SeekReadBack(void* opaque, std::int64_t offset, int whence)
{
    auto* back = static_cast<ReadBack*>(opaque);
    struct stat info {};
    if ((whence & AVSEEK_SIZE) || (whence & ~AVSEEK_FORCE) == SEEK_END) {
        if (::fstat(back->Fd, &info) != 0) return AVERROR(errno);
        if (whence & AVSEEK_SIZE) return info.st_size;
    }
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        back->At = offset;
        break;
    case SEEK_CUR:
        back->At += offset;
        break;
    case SEEK_END:
        back->At = info.st_size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    return back->At;
}

int OpenReadBack(AVFormatContext* format, AVIOContext** pb, const char*, int flags, AVDictionary**)
{
    const FfmpegFunctions& av = Ffmpeg();
    if ((flags & AVIO_FLAG_WRITE) != 0) return AVERROR(EINVAL);
    const int fd = *static_cast<const int*>(format->opaque);
    auto* buffer = static_cast<unsigned char*>(av.av_malloc(OutputBufferBytes));
    if (buffer == nullptr) return AVERROR(ENOMEM);
    auto* back = new ReadBack{fd, 0};
    *pb = av.avio_alloc_context(buffer, OutputBufferBytes, 0, back, ReadBackPacket, nullptr, SeekReadBack);
    if (*pb == nullptr) {
        delete back;
        av.av_free(buffer);
        return AVERROR(ENOMEM);
    }
    return 0;
}

int CloseReadBack(AVFormatContext*, AVIOContext* pb)
{
    const FfmpegFunctions& av = Ffmpeg();
    delete static_cast<ReadBack*>(pb->opaque);
    av.av_freep(&pb->buffer);
    av.avio_context_free(&pb);
    return 0;
}

// A descriptor that reads the file written through fd: fd itself where it was opened for reading too,
// else one opened anew through /proc (the caller closes it); -1 where neither works.
int ReadableDescriptor(int fd, bool& opened)
{
    opened = false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) == O_RDWR) return fd;
    const int again = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
    opened = again >= 0;
    return again;
}

// The muxer options and callbacks that put the index first, reading the file back through *readFd (which
// must outlive the format context's writing).
void AskForTheIndexFirst(AVFormatContext* format, int* readFd, AVDictionary** options)
{
    const FfmpegFunctions& av = Ffmpeg();
    format->opaque = readFd;
    format->io_open = OpenReadBack;
    format->io_close2 = CloseReadBack;
    av.av_dict_set(options, "movflags", "+faststart", 0);
}

std::string ErrorText(int error)
{
    const FfmpegFunctions& av = Ffmpeg();
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(error, text, sizeof text);
    return text;
}

}  // namespace

struct VideoEncoder::Codec {
    // Loaded with the first video; throws where FFmpeg's libraries are missing.
    const FfmpegFunctions& av = Ffmpeg();
    AVFormatContext* Format = nullptr;
    AVIOContext* Io = nullptr;
    AVCodecContext* Context = nullptr;
    AVStream* Stream = nullptr;
    AVFrame* Frame = nullptr;
    AVPacket* Packet = nullptr;
    bool HeaderWritten = false;
    int ReadFd = -1;  // reads the file back to put the index first
    bool OwnsReadFd = false;

    ~Codec()
    {
        if (OwnsReadFd) ::close(ReadFd);
        av.av_packet_free(&Packet);
        av.av_frame_free(&Frame);
        av.avcodec_free_context(&Context);
        if (Format != nullptr) av.avformat_free_context(Format);
        if (Io != nullptr) {
            av.av_freep(&Io->buffer);
            av.avio_context_free(&Io);
        }
    }
};

VideoEncoder::VideoEncoder(int fd, const std::string& fileName, const VideoFormat& format)
    : format_(format), fileName_(fileName), codec_(std::make_unique<Codec>())
{
    const FfmpegFunctions& av = codec_->av;
    // The encoder's notes on what it does would fill the terminal; errors reach the caller as FileError.
    av.av_log_set_level(AV_LOG_ERROR);
    output_.Fd = fd;
    output_.Bytes = &bytesWritten_;
    if (format.Width < 2 || format.Height < 2 || format.Width % 2 != 0 || format.Height % 2 != 0 ||
        format.FramesPerSecond < 1)
        Fail(TrNoop("a video needs an even width and height of at least 2 pixels"));

    Codec& c = *codec_;
    Check(av.avformat_alloc_output_context2(&c.Format, nullptr, "mp4", nullptr), TrNoop("MP4 is not available"));
    auto* buffer = static_cast<unsigned char*>(av.av_malloc(OutputBufferBytes));
    if (buffer == nullptr) Fail(TrNoop("out of memory"));
    c.Io = av.avio_alloc_context(buffer, OutputBufferBytes, 1, &output_, nullptr, WriteToFile, SeekInFile);
    if (c.Io == nullptr) {
        av.av_free(buffer);
        Fail(TrNoop("out of memory"));
    }
    c.Format->pb = c.Io;
    c.Format->flags |= AVFMT_FLAG_CUSTOM_IO;

    const AVCodec* h264 = av.avcodec_find_encoder_by_name("libx264");
    if (h264 == nullptr) Fail(TrNoop("FFmpeg's libavcodec has no H.264 encoder (libx264)"));
    c.Context = av.avcodec_alloc_context3(h264);
    if (c.Context == nullptr) Fail(TrNoop("out of memory"));
    AVCodecContext& context = *c.Context;
    context.width = format.Width;
    context.height = format.Height;
    context.pix_fmt = AV_PIX_FMT_YUV420P;
    context.time_base = AVRational{1, format.FramesPerSecond};
    context.framerate = AVRational{format.FramesPerSecond, 1};
    context.gop_size = SecondsPerKeyFrame * format.FramesPerSecond;
    context.color_range = AVCOL_RANGE_MPEG;
    context.colorspace = AVCOL_SPC_BT709;
    context.color_primaries = AVCOL_PRI_BT709;
    context.color_trc = AVCOL_TRC_BT709;
    // The encoder runs on the caller's thread alone: the program decides which thread that is.
    context.thread_count = 1;
    if (c.Format->oformat->flags & AVFMT_GLOBALHEADER) context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av.av_opt_set(context.priv_data, "preset", EncoderPreset, 0);
    av.av_opt_set(context.priv_data, "crf", EncoderQuality, 0);
    Check(av.avcodec_open2(c.Context, h264, nullptr), TrNoop("the H.264 encoder did not start"));

    c.Stream = av.avformat_new_stream(c.Format, nullptr);
    if (c.Stream == nullptr) Fail(TrNoop("out of memory"));
    c.Stream->time_base = context.time_base;
    c.Stream->avg_frame_rate = context.framerate;
    Check(av.avcodec_parameters_from_context(c.Stream->codecpar, c.Context), TrNoop("the video stream"));
    AVDictionary* options = nullptr;
    // Where the file cannot be read back, the index stays at the end: the video still plays once loaded.
    c.ReadFd = ReadableDescriptor(fd, c.OwnsReadFd);
    if (c.ReadFd >= 0) AskForTheIndexFirst(c.Format, &c.ReadFd, &options);
    const int header = av.avformat_write_header(c.Format, &options);
    av.av_dict_free(&options);
    Check(header, TrNoop("the MP4 header"));
    c.HeaderWritten = true;

    c.Frame = av.av_frame_alloc();
    c.Packet = av.av_packet_alloc();
    if (c.Frame == nullptr || c.Packet == nullptr) Fail(TrNoop("out of memory"));
    c.Frame->format = AV_PIX_FMT_YUV420P;
    c.Frame->width = format.Width;
    c.Frame->height = format.Height;
    c.Frame->color_range = AVCOL_RANGE_MPEG;
    c.Frame->colorspace = AVCOL_SPC_BT709;
    Check(av.av_frame_get_buffer(c.Frame, 0), TrNoop("out of memory"));

}

VideoEncoder::~VideoEncoder() = default;

// `what` is one of the encoder's English texts (marked with TrNoop), said in the user's language, in the
// locale's encoding as the system's reasons come.
void VideoEncoder::Fail(const std::string& what) const
{
    throw FileError(FileErrorText(TrNoop("Cannot write"), fileName_, LocaleFromWindows1252(Tr(what))));
}

void VideoEncoder::FailWith(int error) const
{
    throw FileError(FileErrorText(TrNoop("Cannot write"), fileName_, error));
}

void VideoEncoder::Check(int result, const char* what) const
{
    if (result >= 0) return;
    // A failed write says more than the muxer's error code for it.
    if (output_.Error != 0) FailWith(output_.Error);
    throw FileError(FileErrorText(TrNoop("Cannot write"), fileName_,
                                  LocaleFromWindows1252(Tr(what)) + " (" + ErrorText(result) + ")"));
}

namespace {

// BT.709 in the video range (Y 16..235, Cb and Cr 16..240) from full-range RGB, in fixed point: Y with
// 8 fractional bits, Cb and Cr from the sums of a 2 x 2 block with 10.
constexpr int YR = 47, YG = 157, YB = 16;
constexpr int UR = -26, UG = -87, UB = 113;
constexpr int VR = 112, VG = -102, VB = -10;

inline std::uint8_t Luma(std::uint32_t word)
{
    const int r = static_cast<int>((word >> 16) & 0xFF), g = static_cast<int>((word >> 8) & 0xFF),
              b = static_cast<int>(word & 0xFF);
    return static_cast<std::uint8_t>(16 + ((YR * r + YG * g + YB * b + 128) >> 8));
}

}  // namespace

void VideoEncoder::Convert(const std::uint32_t* pixels, std::ptrdiff_t stride, VideoRect area)
{
    // 4:2:0 takes pixels in 2 x 2 blocks: the rectangle grows to even edges within the frame.
    area.Left = std::clamp(area.Left - area.Left % 2, 0, format_.Width);
    area.Top = std::clamp(area.Top - area.Top % 2, 0, format_.Height);
    area.Right = std::clamp(area.Right + area.Right % 2, 0, format_.Width);
    area.Bottom = std::clamp(area.Bottom + area.Bottom % 2, 0, format_.Height);
    const AVFrame& frame = *codec_->Frame;
    for (int y = area.Top; y < area.Bottom; y += 2) {
        const std::uint32_t* upper = pixels + y * stride;
        const std::uint32_t* lower = upper + stride;
        std::uint8_t* lumaUpper = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
        std::uint8_t* lumaLower = lumaUpper + frame.linesize[0];
        std::uint8_t* cb = frame.data[1] + static_cast<std::ptrdiff_t>(y / 2) * frame.linesize[1];
        std::uint8_t* cr = frame.data[2] + static_cast<std::ptrdiff_t>(y / 2) * frame.linesize[2];
        for (int x = area.Left; x < area.Right; x += 2) {
            const std::uint32_t block[4] = {upper[x], upper[x + 1], lower[x], lower[x + 1]};
            lumaUpper[x] = Luma(block[0]);
            lumaUpper[x + 1] = Luma(block[1]);
            lumaLower[x] = Luma(block[2]);
            lumaLower[x + 1] = Luma(block[3]);
            int r = 0, g = 0, b = 0;
            for (const std::uint32_t word : block) {
                r += static_cast<int>((word >> 16) & 0xFF);
                g += static_cast<int>((word >> 8) & 0xFF);
                b += static_cast<int>(word & 0xFF);
            }
            // An offset keeps the sums positive for the shift.
            cb[x / 2] = static_cast<std::uint8_t>(((UR * r + UG * g + UB * b + (128 << 10) + 512) >> 10));
            cr[x / 2] = static_cast<std::uint8_t>(((VR * r + VG * g + VB * b + (128 << 10) + 512) >> 10));
        }
    }
}

void VideoEncoder::AddFrame(const std::uint32_t* pixels, std::ptrdiff_t stride)
{
    const VideoRect whole{0, 0, format_.Width, format_.Height};
    AddFrame(pixels, stride, std::span<const VideoRect>(&whole, 1));
}

void VideoEncoder::AddFrame(const std::uint32_t* pixels, std::ptrdiff_t stride, std::span<const VideoRect> changed)
{
    const FfmpegFunctions& av = codec_->av;
    if (finished_) Fail(TrNoop("the video is already finished"));
    Codec& c = *codec_;
    // The frame keeps the last picture: where the encoder still holds it, a writable copy is made of it.
    Check(av.av_frame_make_writable(c.Frame), TrNoop("out of memory"));
    if (frames_ == 0) {
        Convert(pixels, stride, {0, 0, format_.Width, format_.Height});
    } else {
        for (const VideoRect& area : changed) Convert(pixels, stride, area);
    }
    c.Frame->pts = frames_;
    Check(av.avcodec_send_frame(c.Context, c.Frame), TrNoop("the H.264 encoder"));
    ++frames_;
    Encode();
}

void VideoEncoder::Encode()
{
    const FfmpegFunctions& av = codec_->av;
    Codec& c = *codec_;
    for (;;) {
        const int received = av.avcodec_receive_packet(c.Context, c.Packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
        Check(received, TrNoop("the H.264 encoder"));
        av.av_packet_rescale_ts(c.Packet, c.Context->time_base, c.Stream->time_base);
        c.Packet->stream_index = c.Stream->index;
        const int written = av.av_interleaved_write_frame(c.Format, c.Packet);
        av.av_packet_unref(c.Packet);
        Check(written, TrNoop("the MP4 file"));
        if (c.Io->error < 0) Check(c.Io->error, TrNoop("the MP4 file"));
        if (output_.Error != 0) FailWith(output_.Error);
    }
}

void VideoEncoder::Finish(const VideoMetadata& metadata)
{
    const FfmpegFunctions& av = codec_->av;
    if (finished_) Fail(TrNoop("the video is already finished"));
    finished_ = true;
    Codec& c = *codec_;
    Check(av.avcodec_send_frame(c.Context, nullptr), TrNoop("the H.264 encoder"));
    Encode();
    // MP4 writes its metadata with the index, at the end.
    for (const auto& [key, value] : metadata) av.av_dict_set(&c.Format->metadata, key.c_str(), value.c_str(), 0);
    Check(av.av_write_trailer(c.Format), TrNoop("the MP4 index"));
    av.avio_flush(c.Io);
    if (c.Io->error < 0) Check(c.Io->error, TrNoop("the MP4 file"));
    // The muxer does not always look at what a seek gave: a header left unpatched would not play.
    if (output_.Error != 0) FailWith(output_.Error);
}

}  // namespace Platform
