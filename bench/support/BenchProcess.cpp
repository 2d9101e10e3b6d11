#include "BenchProcess.h"

#include <QFile>
#include <QList>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A field of /proc/self/status in kB, e.g. "VmHWM:".
double StatusKilobytes(const QByteArray& AField)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(AField))
            return line.mid(AField.size()).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

}  // namespace

void ResetPeakMemory()
{
    // "5" resets the peak resident size the kernel keeps for the process.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double PeakMegabytes()
{
    const double peak = StatusKilobytes("VmHWM:");
    if (peak > 0)
        return peak / 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double ResidentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double HeapBytes()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}
