#pragma once
// The error of a file operation that failed.

#include <stdexcept>
#include <string>

namespace Platform {

// A failure's message in the two forms its readers need: as the screen draws it, in the framework's code
// page (Windows-1252), and in full, in UTF-8, for the error box and the terminal, which show every
// character of the system's words.
struct FileErrorMessage {
    std::string Drawable;
    std::string Words;
};

// what() is the message as the screen draws it (Windows-1252); Words() the same in full (UTF-8). Build
// messages that hold the system's words with FileErrorText.
class FileError : public std::runtime_error {
public:
    // A message of the program's own, in the code page: the same in both forms.
    explicit FileError(const std::string& message);
    explicit FileError(const FileErrorMessage& message);

    const std::string& Words() const { return words_; }
    FileErrorMessage Message() const { return {what(), words_}; }

private:
    std::string words_;
};

// "<what> "<path>": <reason>". The file's name and the reason come as the system gives them, in the
// encoding of the user's locale (the system's messages are in the user's language). Words() keeps them
// as they are. The drawable form has the file's name in the code page ('?' for a character it lacks) and
// the reason as it is where the code page has all its letters; `what` is one of the program's English
// texts, marked with TrNoop, and comes in the user's language. A reason of the program's own goes through
// Tr and then LocaleFromWindows1252, as the system's would come.
FileErrorMessage FileErrorText(const std::string& what, const std::string& path, const std::string& reason);
// The same with the system's message for an error number (errno) as the reason. Where the code page
// cannot draw that message in the user's language (Japanese, Turkish, Greek ...), the drawable form gives
// the C locale's message instead, in English: a reason a person can read rather than question marks.
FileErrorMessage FileErrorText(const std::string& what, const std::string& path, int error);

}  // namespace Platform
