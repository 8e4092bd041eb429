// A video of a drawing surface, encoded on a thread of its own (see ScreenRecorder.h).
#include "ScreenRecorder.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace Platform {

namespace {

// Emptied buffers kept for the next frames, and the largest one kept: a frame that changed as a whole
// (the first one, a new set-up) need not hold its megabytes for the rest of the recording.
constexpr std::size_t SpareBuffers = 2;
constexpr std::size_t LargestSparePixels = std::size_t{1} << 18;

}  // namespace

ScreenRecorder::ScreenRecorder(Canvas& surface, int fd, const std::string& fileName, int framesPerSecond,
                               std::size_t queueFrames)
    : surface_(surface),
      encoder_(fd, fileName, VideoFormat{EvenVideoSize(surface.Width()), EvenVideoSize(surface.Height()), framesPerSecond}),
      queueFrames_(std::max<std::size_t>(queueFrames, 1)),
      picture_(static_cast<std::size_t>(encoder_.Format().Width) * static_cast<std::size_t>(encoder_.Format().Height))
{
    surface_.StartChangeLog();
    thread_ = std::thread([this] { Run(); });
}

ScreenRecorder::~ScreenRecorder()
{
    {
        std::lock_guard lock(mutex_);
        stopAsked_ = true;
    }
    work_.notify_all();
    thread_.join();
    surface_.StopChangeLog();
}

std::chrono::steady_clock::duration ScreenRecorder::AddFrame()
{
    Changes changes;
    {
        std::lock_guard lock(mutex_);
        if (!error_.empty()) throw FileError(error_);
        if (finishAsked_) throw FileError("Cannot add a frame to a finished video");
        if (!spare_.empty()) {
            changes = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    const int width = Format().Width;
    const int height = Format().Height;
    // The first frame takes the whole picture; every later one what changed since.
    std::vector<PixelRect> rects = surface_.TakeChangeLog();
    if (frames_ == 0) rects.assign(1, PixelRect{0, 0, width, height});
    const QImage& image = surface_.Image();
    for (PixelRect r : rects) {
        r = {std::max<std::int64_t>(r.Left, 0), std::max<std::int64_t>(r.Top, 0), std::min<std::int64_t>(r.Right, width),
             std::min<std::int64_t>(r.Bottom, height)};
        if (r.IsEmpty()) continue;
        changes.Rects.push_back(r);
        const auto columns = static_cast<std::size_t>(r.Right - r.Left);
        for (std::int64_t y = r.Top; y < r.Bottom; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(static_cast<int>(y)));
            changes.Pixels.insert(changes.Pixels.end(), row + r.Left, row + r.Left + columns);
        }
    }

    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    bool waited = false;
    while (queue_.size() >= queueFrames_ && !done_) {
        waited = true;
        room_.wait(lock);
    }
    if (!error_.empty()) throw FileError(error_);
    queue_.push_back(std::move(changes));
    ++frames_;
    lock.unlock();
    work_.notify_one();
    return waited ? std::chrono::steady_clock::now() - start : std::chrono::steady_clock::duration::zero();
}

void ScreenRecorder::Finish(VideoMetadata metadata)
{
    {
        std::lock_guard lock(mutex_);
        finishAsked_ = true;
        metadata_ = std::move(metadata);
    }
    work_.notify_all();
}

bool ScreenRecorder::Done() const
{
    std::lock_guard lock(mutex_);
    return done_;
}

void ScreenRecorder::WaitUntilDone()
{
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return done_; });
}

std::string ScreenRecorder::Error() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

void ScreenRecorder::Apply(const Changes& changes)
{
    const std::size_t width = static_cast<std::size_t>(Format().Width);
    const std::uint32_t* from = changes.Pixels.data();
    for (const PixelRect& r : changes.Rects) {
        const auto columns = static_cast<std::size_t>(r.Right - r.Left);
        for (std::int64_t y = r.Top; y < r.Bottom; ++y) {
            std::memcpy(picture_.data() + static_cast<std::size_t>(y) * width + static_cast<std::size_t>(r.Left), from,
                        columns * sizeof(std::uint32_t));
            from += columns;
        }
    }
}

void ScreenRecorder::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopAsked_ || finishAsked_ || !queue_.empty(); });
        if (stopAsked_) break;
        std::string failure;
        if (!queue_.empty()) {
            Changes changes = std::move(queue_.front());
            queue_.pop_front();
            room_.notify_all();
            lock.unlock();
            try {
                Apply(changes);
                areas_.clear();
                for (const PixelRect& r : changes.Rects)
                    areas_.push_back({static_cast<int>(r.Left), static_cast<int>(r.Top), static_cast<int>(r.Right),
                                      static_cast<int>(r.Bottom)});
                encoder_.AddFrame(picture_.data(), Format().Width, areas_);
            } catch (const std::exception& error) {
                failure = *error.what() != '\0' ? error.what() : "the video could not be encoded";
            }
            lock.lock();
            if (spare_.size() < SpareBuffers && changes.Pixels.capacity() <= LargestSparePixels) {
                changes.Rects.clear();
                changes.Pixels.clear();
                spare_.push_back(std::move(changes));
            }
            if (failure.empty()) continue;
        } else {
            // Asked to finish, and every frame is encoded.
            const VideoMetadata metadata = metadata_;
            lock.unlock();
            try {
                encoder_.Finish(metadata);
            } catch (const std::exception& error) {
                failure = *error.what() != '\0' ? error.what() : "the video could not be finished";
            }
            lock.lock();
        }
        error_ = failure;
        queue_.clear();
        break;
    }
    done_ = true;
    room_.notify_all();
}

}  // namespace Platform
