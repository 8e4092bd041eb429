// Whole files written under a temporary name first and named in one step afterwards (see FileWriting.h).
#include "FileWriting.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

[[noreturn]] void Fail(const std::string& path, int error)
{
    throw FileError("Cannot write \"" + path + "\": " + std::strerror(error));
}

std::string DirectoryOf(const std::string& path)
{
    const std::string directory = std::filesystem::path(path).parent_path().string();
    return directory.empty() ? "." : directory;
}

}  // namespace

// A file under a hidden name of its own in the destination's directory (a rename cannot cross file
// systems), removed again unless it has been given its name.
class TemporaryFile {
public:
    // destination names the file in error messages; mode is the permission bits it is to have.
    TemporaryFile(const std::string& directory, const std::string& destination, mode_t mode)
        : destination_(destination)
    {
        for (unsigned attempt = 0;; ++attempt) {
            const std::string path =
                directory + "/.partial-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
            fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ >= 0) {
                path_ = path;
                return;
            }
            if (errno != EEXIST || attempt >= 100) Fail(destination_, errno);
        }
    }
    ~TemporaryFile()
    {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::span<const std::uint8_t> bytes)
    {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ::ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail(destination_, errno);
            }
            // A write that takes nothing would be retried for ever.
            if (n == 0) Fail(destination_, ENOSPC);
            written += static_cast<std::size_t>(n);
        }
    }

    // Exactly these bits, whatever the process's umask took away at creation.
    void SetPermissions(mode_t mode)
    {
        if (::fchmod(fd_, mode) != 0) Fail(destination_, errno);
    }

    int Descriptor() const { return fd_; }

    void Finish()
    {
        const int fd = fd_;
        fd_ = -1;
        // A full disk may only show itself when the data is handed over at close.
        if (::close(fd) != 0) Fail(destination_, errno);
    }

    const std::string& Path() const { return path_; }
    // The file lives on under its new name: nothing is left to remove.
    void Named() { path_.clear(); }

private:
    std::string destination_;
    std::string path_;
    int fd_ = -1;
};

namespace {


// Gives the finished temporary file the name, unless something stands under that name already: false then,
// and the temporary file is kept for the next try.
bool NameIfFree(TemporaryFile& file, const std::string& name)
{
    if (::renameat2(AT_FDCWD, file.Path().c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
        file.Named();
        return true;
    }
    if (errno == EEXIST) return false;
    // File systems without the no-replace rename (some network and FUSE ones) still refuse to link an
    // existing name; the temporary name is then dropped by the file's destructor.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) Fail(name, errno);
    if (::link(file.Path().c_str(), name.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    Fail(name, errno);
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// Where a chain of symbolic links ends: the path itself when it is no link. A link that leads to nothing
// yet ends at the name it gives, relative to the link's own directory.
std::string FollowLinks(const std::string& path)
{
    std::filesystem::path current = path;
    // As many links as the system itself follows in one path.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current.string();
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) Fail(path, error.value());
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    Fail(path, ELOOP);
}

std::span<const std::uint8_t> BytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string WriteNumberedFile(std::int32_t& counter, const NumberedName& nameOf, std::span<const std::uint8_t> contents)
{
    return WriteNumberedFile(counter, nameOf, [contents](const ContentWriter& write) {
        write(std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()));
    });
}

std::string WriteNumberedFile(std::int32_t& counter, const NumberedName& nameOf, std::string_view contents)
{
    return WriteNumberedFile(counter, nameOf, BytesOf(contents));
}

namespace {

// The series' name after counter's, with counter moved on to its number.
std::string NextNumberedName(std::int32_t& counter, const NumberedName& nameOf)
{
    if (counter == std::numeric_limits<std::int32_t>::max())
        throw FileError("Cannot write a file after \"" + nameOf(counter) + "\": no higher number is left");
    ++counter;
    return nameOf(counter);
}

}  // namespace

NumberedFileDraft::NumberedFileDraft(std::int32_t& counter, NumberedName nameOf) : nameOf_(std::move(nameOf))
{
    name_ = NextNumberedName(counter, nameOf_);
    number_ = counter;
    file_ = std::make_unique<TemporaryFile>(DirectoryOf(name_), name_, 0666);
}

NumberedFileDraft::~NumberedFileDraft() = default;

int NumberedFileDraft::Descriptor() const
{
    return file_->Descriptor();
}

void NumberedFileDraft::Write(std::span<const std::uint8_t> bytes)
{
    file_->Write(bytes);
}

std::string NumberedFileDraft::Publish(std::int32_t& counter)
{
    counter = number_;
    std::string name = name_;
    file_->Finish();
    while (!NameIfFree(*file_, name)) name = NextNumberedName(counter, nameOf_);
    return name;
}

std::string WriteNumberedFile(std::int32_t& counter, const NumberedName& nameOf, const ContentProducer& produce)
{
    NumberedFileDraft draft(counter, nameOf);
    produce([&draft](std::string_view piece) { draft.Write(BytesOf(piece)); });
    return draft.Publish(counter);
}

void ReplaceFile(const std::string& path, std::span<const std::uint8_t> contents)
{
    const std::string target = FollowLinks(path);
    struct stat existing {};
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) Fail(path, errno);
    if (exists && !S_ISREG(existing.st_mode)) {
        const std::string what = target == path ? std::string("it is ") : "it leads to \"" + target + "\", ";
        throw FileError("Cannot write \"" + path + "\": " + what + KindOf(existing.st_mode) + ", not a plain file");
    }
    const mode_t permissions = exists ? existing.st_mode & 0777 : 0666;
    TemporaryFile file(DirectoryOf(target), path, permissions);
    file.Write(contents);
    if (exists) file.SetPermissions(permissions);
    file.Finish();
    if (::rename(file.Path().c_str(), target.c_str()) != 0) Fail(path, errno);
    file.Named();
}

void ReplaceFile(const std::string& path, std::string_view contents)
{
    ReplaceFile(path, BytesOf(contents));
}

}  // namespace Platform
