#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <functional>

// Runs AAction once the modal dialog that is about to be shown is up.
inline void WhenShown(std::function<void()> AAction)
{
    QTimer::singleShot(0, qApp, std::move(AAction));
}
