#pragma once

// Answering the modal dialogs a test opens when they show, however long a busy machine takes
// to show them: nothing here waits a fixed time.

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

// How long a test waits for what it expects to come (a dialog, a window shown, a state
// reached): far longer than anything takes on a loaded machine, and shorter than the limit of
// the test itself, so that what never comes fails with a message instead of holding the run.
inline constexpr int GenerousWaitMs = 60000;

namespace ModalDialogDetail {

// The answers still waiting for their dialog.
inline QList<QPointer<QTimer>>& Waiting()
{
    static QList<QPointer<QTimer>> timers;
    return timers;
}

inline bool IsUp(const QWidget* AWindow)
{
    return AWindow && AWindow->isVisible();
}

// Closes a modal window as its frame's close button would.
inline void Close(QWidget* AWindow)
{
    if (auto* dialog = qobject_cast<QDialog*>(AWindow))
        dialog->reject();
    else
        AWindow->close();
}

}  // namespace ModalDialogDetail

// Runs AAnswer on the next modal window of class TWindow once it is up (its own event loop
// running), as a user answers it; other modal windows are left to other answers, so answers
// to a chain of dialogs can wait side by side. Fails when none shows within the wait, and
// closes the window when the answer left it open (a failed assertion in it), so that the
// test goes on.
template <typename TWindow = QWidget>
void WhenModal(std::function<void(std::type_identity_t<TWindow>&)> AAnswer, int AWaitMs = GenerousWaitMs)
{
    auto* timer = new QTimer(qApp);
    ModalDialogDetail::Waiting() << timer;
    const QDeadlineTimer deadline(AWaitMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, AAnswer] {
        auto* window = qobject_cast<TWindow*>(QApplication::activeModalWidget());
        if (!ModalDialogDetail::IsUp(window)) {
            if (deadline.hasExpired()) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "no modal " << TWindow::staticMetaObject.className() << " showed up";
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        const QPointer<TWindow> answered = window;
        AAnswer(*window);
        if (ModalDialogDetail::IsUp(answered) && QApplication::activeModalWidget() == answered) {
            ADD_FAILURE() << "the modal " << TWindow::staticMetaObject.className() << " was left open";
            ModalDialogDetail::Close(answered);
        }
    });
    timer->start(5);
}

// Ends the answers whose dialogs never came, each with a failure: at the end of a test, so
// that none of them answers a dialog of the next one.
inline void EndWaitingModalAnswers(bool AFailForEach = true)
{
    for (const QPointer<QTimer>& timer : ModalDialogDetail::Waiting()) {
        if (timer && timer->isActive()) {
            if (AFailForEach)
                ADD_FAILURE() << "an expected modal dialog never showed up";
            delete timer.data();
        }
    }
    ModalDialogDetail::Waiting().clear();
}

// Ends, after every test of a program, the answers that its test left waiting (a test with a
// fixture has failed for them in its tear-down already).
class TModalAnswersCleanup : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { EndWaitingModalAnswers(false); }
};

// Runs the events that the last step set going (layouts, resizes, queued calls) round by
// round: counted rounds, so that a slow machine gets as many as a fast one.
inline void ProcessEventRounds(int ARounds = 20)
{
    for (int round = 0; round < ARounds; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs AWork and the events it set going, and answers the class of the modal window that
// showed meanwhile (closed at once, so that the work goes on), or an empty text when none did.
inline QString ModalShownDuring(const std::function<void()>& AWork)
{
    QString shown;
    const auto closeModal = [&shown] {
        QWidget* window = QApplication::activeModalWidget();
        if (!ModalDialogDetail::IsUp(window))
            return;
        if (shown.isEmpty())
            shown = QString::fromLatin1(window->metaObject()->className());
        ModalDialogDetail::Close(window);
    };
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, closeModal);
    watcher.start(5);
    AWork();
    ProcessEventRounds();
    closeModal();
    return shown;
}

// Answers every message box shown while it lives with its OK button (or its first one),
// keeping the texts in the order shown.
class TMessageBoxes {
public:
    TMessageBoxes()
    {
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!ModalDialogDetail::IsUp(box))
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

