/*
 * WaitForQuery first waits half a second in place and opens TQueryProgress modally only if the
 * query is still running. The dialog checks the query every 50 ms and closes itself once it has
 * ended. A stop, from the button, Escape or the close button, calls Stop and then repeats it every
 * half second until the query ends.
 */
#include "QueryProgress.h"

#include "QueryReading.h"
#include "pvConstants.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Most queries end within this time: the window would only flash.
constexpr int ShowAfterMilliseconds = 500;
constexpr int LookIntervalMilliseconds = 50;
// A database may get a stop just before its next call starts, which the stop then misses.
constexpr int StopAgainMilliseconds = 500;

}  // namespace

bool WaitForQuery(TQueryReading& AQuery, QWidget* AParent)
{
    // A false result from Wait here leads to showing the window.
    if (!AQuery.Wait(ShowAfterMilliseconds)) {
        TQueryProgress progress(AQuery, AParent);
        progress.exec();
    }
    // The answer depends on whether the query was stopped, not on how the window closed.
    return !AQuery.IsStopped();
}

TQueryProgress::TQueryProgress(TQueryReading& AQuery, QWidget* AParent) : QDialog(AParent), FQuery(AQuery)
{
    setObjectName(QStringLiteral("fmQueryProgress"));
    setWindowTitle(QApplication::applicationName());
    auto* label = new QLabel(SQueryRunning, this);
    label->setObjectName(QStringLiteral("lbRunning"));
    label->setTextFormat(Qt::PlainText);
    auto* bar = new QProgressBar(this);
    // A range of 0 to 0 makes the bar a busy indicator with no percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    auto* buttons = new QDialogButtonBox(this);
    FStop = buttons->addButton(SStopQuery, QDialogButtonBox::RejectRole);
    FStop->setObjectName(QStringLiteral("btStop"));
    connect(buttons, &QDialogButtonBox::rejected, this, &TQueryProgress::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addWidget(buttons);

    connect(&FLook, &QTimer::timeout, this, [this] {
        if (FQuery.HasEnded())
            accept();
    });
    FLook.start(LookIntervalMilliseconds);
    // FStopAgain is not single-shot, so Stop is repeated until the dialog goes away.
    connect(&FStopAgain, &QTimer::timeout, this, [this] { FQuery.Stop(); });
}

void TQueryProgress::reject()
{
    // QDialog::reject is not called, so the window stays open until the query has ended; repeated
    // rejects leave the running timer as it is.
    FQuery.Stop();
    FStop->setEnabled(false);
    if (!FStopAgain.isActive())
        FStopAgain.start(StopAgainMilliseconds);
}
