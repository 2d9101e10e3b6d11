#pragma once

#include <QString>

#include <stdexcept>

// A source that was read but cannot be loaded: it holds no table, or more than the program
// reads. The load ends with "The file cannot be opened" and this reason, and the kernel keeps
// nothing of it.
class TLoadRefusal : public std::runtime_error {
public:
    explicit TLoadRefusal(const QString& AReason) : std::runtime_error(AReason.toStdString()) {}
    QString Reason() const { return QString::fromStdString(what()); }
};

// The reason shown when the memory runs out during a load.
QString NotEnoughMemoryReason();
