#pragma once
// Places where writing fails, for tests that check a failed save: a read-only directory (which the
// superuser would ignore, so a child process gives its privileges up first) and a limit on the size of
// any file the process writes (a full disk, in effect). Both are set in a child process, which then does
// the saving; its exit status tells the parent what went wrong.
#include <filesystem>
#include <functional>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace FailingWrites {

// A directory `name` in `parent` that nobody may write into, and a parent that everybody may enter.
inline std::filesystem::path MakeReadOnlyDirectory(const std::filesystem::path& parent, const char* name)
{
    namespace fs = std::filesystem;
    const fs::path locked = parent / name;
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(parent, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    return locked;
}

// In a child process: works on as a user without privileges from here on, the group as well (root's own
// group would match a directory's group bits); false when that failed.
inline bool GiveUpPrivileges()
{
    return geteuid() != 0 ||
           (setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0);
}

// In a child process: no file may grow beyond `bytes` from here on; a write beyond fails with EFBIG.
inline bool LimitFileSize(rlim_t bytes)
{
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Runs `prepare` and then `save` in a child process and gives save's exit status (10 when prepare failed;
// 100 and above for a signal).
inline int InChild(const std::function<bool()>& prepare, const std::function<int()>& save)
{
    const pid_t child = fork();
    if (child == 0) _exit(prepare() ? save() : 10);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace FailingWrites
