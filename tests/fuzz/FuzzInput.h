#pragma once
// What every harness here shares: the entry point libFuzzer calls, and a few helpers for taking an input
// apart. A harness states a property of the code it feeds and stops the process (abort) with a message
// when the property fails, so that libFuzzer keeps the input and the replay test fails on it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace Fuzzing {

// The input as text, every byte as it is.
inline std::string Text(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Stops with the message and the input shown in C escapes (so that a failure in a log can be read).
[[noreturn]] inline void Fail(const std::string& what, std::string_view input)
{
    std::fprintf(stderr, "FAILED: %s\ninput (%zu bytes): \"", what.c_str(), input.size());
    for (const char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') std::fputc(c, stderr);
        else std::fprintf(stderr, "\\x%02x", byte);
    }
    std::fputs("\"\n", stderr);
    std::abort();
}

// Takes numbers from the front of the input, and gives 0 once it is used up.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // A number from lowest to highest, both included.
    std::int64_t Between(std::int64_t lowest, std::int64_t highest)
    {
        std::uint64_t raw = 0;
        for (int i = 0; i < 4 && size_ > 0; ++i, ++data_, --size_) raw = raw << 8 | *data_;
        return lowest + static_cast<std::int64_t>(raw % static_cast<std::uint64_t>(highest - lowest + 1));
    }
    std::string Rest() const { return Text(data_, size_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace Fuzzing
