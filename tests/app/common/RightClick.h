#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QPoint>
#include <QTest>
#include <QWidget>

// A right click as the window system gives it: the button pressed, the context-menu event Qt
// makes of the press, then the button released. Shared by the tests and the picture tool.
inline void RightClick(QWidget* AWidget, const QPoint& APos)
{
    QTest::mousePress(AWidget, Qt::RightButton, {}, APos);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, APos, AWidget->mapToGlobal(APos));
    QApplication::sendEvent(AWidget, &menuEvent);
    QTest::mouseRelease(AWidget, Qt::RightButton, {}, APos);
}
