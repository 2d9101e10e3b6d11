#pragma once

#include <QDialog>
#include <QTimer>

class QPushButton;
class TQueryReading;

// Waits for a query that runs on a thread of its own. One that runs longer than a moment shows
// that it runs in a small modal window (TQueryProgress) whose "Stop" button stops it. Answers
// false when the user stopped the query.
bool WaitForQuery(TQueryReading& AQuery, QWidget* AParent);

// The window that shows that a query runs. Its "Stop" button, Escape and its close button stop
// the query; the window stays until the query has ended, so that nothing else starts meanwhile.
class TQueryProgress : public QDialog {
    Q_OBJECT

public:
    TQueryProgress(TQueryReading& AQuery, QWidget* AParent);

    void reject() override;

private:
    TQueryReading& FQuery;
    QPushButton* FStop;
    QTimer FLook;
    QTimer FStopAgain;
};
