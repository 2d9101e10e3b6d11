#include "ReadAheadDevice.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype ChunkBytes = 1 << 20;
// Chunks read ahead at most: enough to ride out an uneven consumer, little memory.
constexpr std::size_t MaxChunks = 4;

}  // namespace

TReadAheadDevice::TReadAheadDevice(QIODevice& ASource) : FSource(ASource)
{
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    FThread = std::thread([this] { Produce(); });
}

TReadAheadDevice::~TReadAheadDevice()
{
    {
        const std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FChanged.notify_all();
    FThread.join();
}

void TReadAheadDevice::Produce()
{
    for (;;) {
        QByteArray chunk;
        {
            std::unique_lock lock(FMutex);
            FChanged.wait(lock, [this] { return FStopping || FChunks.size() < MaxChunks; });
            if (FStopping)
                return;
            if (!FSpare.empty()) {
                chunk = std::move(FSpare.front());
                FSpare.pop_front();
            }
        }
        chunk.resize(ChunkBytes);
        const qint64 n = FSource.read(chunk.data(), ChunkBytes);
        {
            const std::lock_guard lock(FMutex);
            if (n < 0) {
                FFailed = true;
                FError = FSource.errorString();
            } else if (n == 0) {
                FEnded = true;
            } else {
                chunk.resize(n);
                FChunks.push_back(std::move(chunk));
            }
        }
        FChanged.notify_all();
        if (n <= 0)
            return;
    }
}

qint64 TReadAheadDevice::readData(char* AData, qint64 AMaxSize)
{
    qint64 copied = 0;
    while (copied < AMaxSize) {
        if (FCurrentPosition == FCurrent.size()) {
            std::unique_lock lock(FMutex);
            if (!FCurrent.isEmpty())
                FSpare.push_back(std::move(FCurrent));
            FCurrent.clear();
            FCurrentPosition = 0;
            // What is there now, when something was copied already; else wait for more.
            if (FChunks.empty() && copied > 0)
                return copied;
            FChanged.wait(lock, [this] { return !FChunks.empty() || FEnded || FFailed; });
            if (FChunks.empty()) {
                if (FFailed) {
                    setErrorString(FError);
                    return copied > 0 ? copied : -1;
                }
                return copied;
            }
            FCurrent = std::move(FChunks.front());
            FChunks.pop_front();
            lock.unlock();
            FChanged.notify_all();
        }
        const qint64 n = std::min<qint64>(AMaxSize - copied, FCurrent.size() - FCurrentPosition);
        std::memcpy(AData + copied, FCurrent.constData() + FCurrentPosition, std::size_t(n));
        copied += n;
        FCurrentPosition += n;
    }
    return copied;
}
