#pragma once

#include <QFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>

// The address space this process uses now, in bytes.
inline std::size_t AddressSpaceInUse()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return std::size_t(statm.readAll().split(' ').first().toULongLong()) * std::size_t(sysconf(_SC_PAGESIZE));
}

// The writable private memory this process has mapped now (what RLIMIT_DATA limits), in
// bytes. Unlike the address space, it does not count the room the C library's allocator has
// only reserved, which a child could otherwise fill beyond any limit set from the address space.
inline std::size_t DataInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmData:"))
            return std::size_t(line.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
    }
    return 0;
}

// Whether running out of memory throws std::bad_alloc here. The allocators of AddressSanitizer
// and ThreadSanitizer end the process instead, so tests of what an exhausted memory leaves run
// without them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool OutOfMemoryThrows = false;
#else
inline constexpr bool OutOfMemoryThrows = true;
#endif

// Runs AWork in a forked child whose address space (or, with RLIMIT_DATA, writable memory)
// is limited to ALimitBytes, for at most 60 seconds: answers AWork's answer, or -1 when the
// child crashed, hung or let an exception escape. What the child changes stays in the child.
inline int RunInChild(std::size_t ALimitBytes, const std::function<int()>& AWork, int AResource = RLIMIT_AS)
{
    const pid_t child = fork();
    if (child == 0) {
        const rlimit memory{ALimitBytes, ALimitBytes};
        setrlimit(AResource, &memory);
        alarm(60);
        int answer = 0;
        try {
            answer = AWork();
        } catch (...) {
            _exit(255);
        }
        _exit(answer);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}
