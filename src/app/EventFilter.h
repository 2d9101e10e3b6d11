#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

// Lets a view watch the events of one of its widgets without a filter method on the window:
// AHandler sees every event of AWatched and answers true to stop one. The filter lives as
// long as AWatched.
inline void WatchEvents(QObject* AWatched, std::function<bool(QEvent*)> AHandler)
{
    class TFilter : public QObject {
    public:
        TFilter(QObject* AParent, std::function<bool(QEvent*)> AHandler)
            : QObject(AParent), FHandler(std::move(AHandler))
        {
        }
        bool eventFilter(QObject*, QEvent* AEvent) override { return FHandler(AEvent); }

    private:
        std::function<bool(QEvent*)> FHandler;
    };
    AWatched->installEventFilter(new TFilter(AWatched, std::move(AHandler)));
}
