#pragma once

#include <QObject>

#include <functional>
#include <utility>

// Lets the window handle events of widgets it does not subclass (a click on a label, files
// dropped on a grid) with a function of its own. The function answers true for an event it
// has handled; the widget then does not see it.
class TEventHook : public QObject {
public:
    using THandler = std::function<bool(QObject* AWatched, QEvent* AEvent)>;

    TEventHook(QObject* AParent, THandler AHandler) : QObject(AParent), FHandler(std::move(AHandler)) {}

    void Watch(QObject* AObject) { AObject->installEventFilter(this); }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override { return FHandler(AWatched, AEvent); }

private:
    THandler FHandler;
};
