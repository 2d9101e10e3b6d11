#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Answers modal dialogs that a test opens: the action runs once the next modal dialog of
// the given kind is up (its nested event loop is running), and ends it by a button or a
// key as a user would.
template <typename TWindow>
void WhenModal(std::function<void(TWindow&)> AAction)
{
    auto* timer = new QTimer(qApp);  // deleted by itself, or with the application
    const QDeadlineTimer deadline(10000);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, AAction] {
        auto* window = qobject_cast<TWindow*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) {
            if (deadline.hasExpired()) {
                timer->deleteLater();
                timer->stop();
                ADD_FAILURE() << "no modal " << TWindow::staticMetaObject.className() << " showed up";
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        AAction(*window);
        // An action that stopped early (a failed assertion) must not leave the test waiting.
        if (window->isVisible()) {
            ADD_FAILURE() << "the modal " << TWindow::staticMetaObject.className() << " was left open";
            window->reject();
        }
    });
    timer->start(5);
}

// Answers every message box shown while it lives with its OK button (or its first one),
// keeping the texts in the order shown.
class TMessageBoxes {
public:
    TMessageBoxes()
    {
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            Texts << box->text();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            (ok ? ok : box->buttons().first())->click();
        });
        FTimer.start(5);
    }
    TMessageBoxes(const TMessageBoxes&) = delete;
    TMessageBoxes& operator=(const TMessageBoxes&) = delete;

    QStringList Texts;

private:
    QTimer FTimer;
};
