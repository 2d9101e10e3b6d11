#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

// A view's watch over the events of one of its widgets: its handler sees every event of the
// widget and answers true to stop one.
class TEventWatcher : public QObject {
    Q_OBJECT

public:
    TEventWatcher(QObject* AWatched, std::function<bool(QEvent*)> AHandler)
        : QObject(AWatched), FHandler(std::move(AHandler))
    {
        AWatched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* AEvent) override { return FHandler(AEvent); }

private:
    std::function<bool(QEvent*)> FHandler;
};

// Lets a view watch the events of one of its widgets without a filter method on the window.
// The watch lives as long as AWatched; a window whose handlers use it ends the watches of its
// widgets in its own destructor, since its base class still sends them events afterwards.
inline void WatchEvents(QObject* AWatched, std::function<bool(QEvent*)> AHandler)
{
    new TEventWatcher(AWatched, std::move(AHandler));
}
