#pragma once
// The error of a file operation that failed.

#include <stdexcept>
#include <string>

namespace Platform {

// what() names the file and says what went wrong, in the framework's code page (Windows-1252) like all
// text on the screen: build it with FileErrorText.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "<what> "<path>": <reason>". The file's name and the reason come as the system gives them, in the
// encoding of the user's locale (the system's messages are in the user's language), and are converted to
// the code page, characters it lacks becoming '?'; what is plain ASCII.
std::string FileErrorText(const std::string& what, const std::string& path, const std::string& reason);
// The same with the system's message for an error number (errno) as the reason.
std::string FileErrorText(const std::string& what, const std::string& path, int error);

}  // namespace Platform
