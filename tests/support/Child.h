#pragma once
// Runs a piece of a test in a forked child with a time limit, so a regression that hangs or
// overflows the stack fails that test instead of hanging or ending the test program, and
// optionally with a file-size limit, so a write falls short the way it does on a full disk.
#include <csignal>
#include <cstdio>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace oruk::test
{
struct ChildEnd
{
    bool exited = false; ///< it returned (false: a signal ended it, the time limit's among them)
    int code = -1;       ///< what it returned, when it did
    int signal = 0;

    bool returned (int expected) const { return exited && code == expected; }
};

/** body's return value (0..255) as the child's exit code. A fileSizeLimit > 0 limits every
    file the child writes to that many bytes (the signal for going beyond it ignored, so the
    write falls short as on a full disk). */
inline ChildEnd inChild (const std::function<int()>& body, unsigned seconds = 10, long fileSizeLimit = 0)
{
    std::fflush (nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return {};
    if (pid == 0)
    {
        ::alarm (seconds);
        if (fileSizeLimit > 0)
        {
            std::signal (SIGXFSZ, SIG_IGN);
            const rlimit limit { (rlim_t) fileSizeLimit, (rlim_t) fileSizeLimit };
            ::setrlimit (RLIMIT_FSIZE, &limit);
        }
        const int code = body();
        std::fflush (nullptr);
        ::_exit (code);
    }
    int status = 0;
    while (::waitpid (pid, &status, 0) < 0)
    {
    }
    ChildEnd end;
    end.exited = WIFEXITED (status);
    end.code = end.exited ? WEXITSTATUS (status) : -1;
    end.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    return end;
}
} // namespace oruk::test
