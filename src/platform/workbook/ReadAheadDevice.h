#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Reads a sequential device ahead on a thread of its own, a few chunks at a time, so that
// making its bytes (inflating a zip entry) and using them (parsing the XML) go on at once.
// A read fails where the source's read failed, with its error string. The source must not be
// used elsewhere while this device lives.
class TReadAheadDevice final : public QIODevice {
public:
    explicit TReadAheadDevice(QIODevice& ASource);
    ~TReadAheadDevice() override;
    TReadAheadDevice(const TReadAheadDevice&) = delete;
    TReadAheadDevice& operator=(const TReadAheadDevice&) = delete;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* AData, qint64 AMaxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void Produce();

    QIODevice& FSource;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<QByteArray> FChunks;  // read, not yet used
    std::deque<QByteArray> FSpare;   // used, for the next reads
    bool FEnded = false;
    bool FFailed = false;
    bool FStopping = false;
    QString FError;
    QByteArray FCurrent;  // the chunk being used
    qsizetype FCurrentPosition = 0;
    std::thread FThread;
};
