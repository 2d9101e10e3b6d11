#pragma once

#include <QObject>

#include <functional>
#include <utility>

class QEvent;

// Lets a view watch the events of a widget it does not own the class of (a grid's viewport,
// the search box): the handler sees each event before the widget and answers whether it
// consumed it. The hook belongs to the watched object and goes with it.
class WidgetEventHook : public QObject {
public:
    using THandler = std::function<bool(QEvent*)>;

    WidgetEventHook(QObject* AWatched, THandler AHandler) : QObject(AWatched), FHandler(std::move(AHandler))
    {
        AWatched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override { return FHandler(AEvent); }

private:
    THandler FHandler;
};
