#pragma once
// The error of a file operation that failed.

#include <stdexcept>

namespace Platform {

// what() carries the system's message and the file name.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Platform
