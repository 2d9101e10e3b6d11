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

// Runs AWork in a forked child whose address space is limited to ALimitBytes, for at most
// 60 seconds: answers AWork's answer, or -1 when the child crashed, hung or let an exception
// escape. What the child changes stays in the child.
inline int RunInChild(std::size_t ALimitBytes, const std::function<int()>& AWork)
{
    const pid_t child = fork();
    if (child == 0) {
        const rlimit memory{ALimitBytes, ALimitBytes};
        setrlimit(RLIMIT_AS, &memory);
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
