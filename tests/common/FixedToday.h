#pragma once

#include "DateTime.h"

#include <QDate>

// Puts the program on a calendar of the test's own: Today() answers ADate for the lifetime of
// the object, the system clock again afterwards.
class TFixedToday {
public:
    explicit TFixedToday(QDate ADate) { SetToday(ADate); }
    ~TFixedToday() { SetToday(QDate()); }
    TFixedToday(const TFixedToday&) = delete;
    TFixedToday& operator=(const TFixedToday&) = delete;
};
