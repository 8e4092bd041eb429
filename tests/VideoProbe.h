#pragma once
// What FFmpeg's own programs, independent of the code under test, read from a video file: the stream's
// facts and metadata (ffprobe, with every frame counted by decoding), what a full decode complains about
// (ffmpeg -v error), and the decoded frames as RGB pixels.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace VideoProbe {

// Runs a shell command and gives its standard output (standard error too when asked); status is its exit status.
inline std::string Run(const std::string& command, int& status)
{
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int result = pclose(pipe);
    status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

inline std::string Quoted(const std::string& path)
{
    std::string quoted = "'";
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// key=value of the first video stream (codec_name, profile, pix_fmt, width, height, nb_read_frames,
// r_frame_rate) and of the container's tags (TAG:title, TAG:comment); empty when ffprobe failed.
inline std::map<std::string, std::string> Facts(const std::string& path)
{
    int status = 0;
    const std::string text =
        Run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
            "stream=codec_name,profile,pix_fmt,width,height,nb_read_frames,r_frame_rate:format_tags=title,comment "
            "-of default=noprint_wrappers=1 " +
                Quoted(path) + " 2>&1",
            status);
    std::map<std::string, std::string> facts;
    if (status != 0) return facts;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) facts[line.substr(0, equals)] = line.substr(equals + 1);
        at = end + 1;
    }
    return facts;
}

// The types of the file's top-level boxes, in order ("ftyp", "moov", "mdat", ...); empty when it cannot be read.
inline std::vector<std::string> TopLevelBoxes(const std::string& path)
{
    std::vector<std::string> boxes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return boxes;
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    long at = 0;
    while (at + 8 <= end) {
        unsigned char head[16];
        std::fseek(file, at, SEEK_SET);
        if (std::fread(head, 1, 8, file) != 8) break;
        std::uint64_t size = (std::uint64_t{head[0]} << 24) | (std::uint64_t{head[1]} << 16) |
                             (std::uint64_t{head[2]} << 8) | head[3];
        boxes.emplace_back(reinterpret_cast<const char*>(head + 4), 4);
        if (size == 1) {
            if (std::fread(head + 8, 1, 8, file) != 8) break;
            size = 0;
            for (int i = 8; i < 16; ++i) size = size << 8 | head[i];
        }
        if (size < 8) break;
        at += static_cast<long>(size);
    }
    std::fclose(file);
    return boxes;
}

// What a full decode reports at the level "error": empty for a sound file. A decode that fails without a
// word says so.
inline std::string DecodeErrors(const std::string& path)
{
    int status = 0;
    std::string errors = Run("ffmpeg -nostdin -v error -i " + Quoted(path) + " -f null - 2>&1", status);
    if (status != 0 && errors.empty()) errors = "ffmpeg ended with status " + std::to_string(status);
    return errors;
}

// Frame `index` (from 0) decoded to 8-bit RGB, width * height * 3 bytes, counted without frames dropped or
// repeated for the frame rate; empty when there is no such frame.
inline std::vector<std::uint8_t> DecodedFrame(const std::string& path, int index)
{
    int status = 0;
    const std::string bytes = Run("ffmpeg -nostdin -v error -i " + Quoted(path) + " -vf 'select=eq(n\\," +
                                      std::to_string(index) +
                                      ")' -fps_mode passthrough -frames:v 1 -f rawvideo -pix_fmt rgb24 -",
                                  status);
    if (status != 0) return {};
    return {bytes.begin(), bytes.end()};
}

// Every frame decoded so, one after another.
inline std::vector<std::uint8_t> DecodedFrames(const std::string& path)
{
    int status = 0;
    const std::string bytes = Run("ffmpeg -nostdin -v error -i " + Quoted(path) +
                                      " -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -",
                                  status);
    if (status != 0) return {};
    return {bytes.begin(), bytes.end()};
}

}  // namespace VideoProbe
