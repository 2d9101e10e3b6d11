#pragma once

#include "KernelTypes.h"

#include <QString>

class QObject;

// Everything the kernel shows the user goes through this interface, so that the kernel
// stays free of widgets: the application implements it with the real cursor, message box
// and data-error dialog, tests with scripted answers.
class TKernelUserLink {
public:
    virtual ~TKernelUserLink() = default;

    // Shows the busy cursor over AForm (which may be null) until the matching EndBusy.
    virtual void BeginBusy(QObject* AForm) = 0;
    virtual void EndBusy(QObject* AForm) = 0;
    // The information box "The file cannot be opened" (the current text of SFileCannotBeOpened)
    // with the reason below it (none when empty).
    virtual void ShowFileCannotBeOpened(const QString& AReason) = 0;
    // The data-error dialog for one bad row: fills lbMessage, lbRow and lbColumn, shows it
    // modally and answers its Result.
    virtual TDataErrorResult AskDataError(const QString& AMessage, const QString& ARow,
                                          const QString& AColumn) = 0;
};

// The link kernels use unless they are given their own; without one set by the application,
// a link that shows nothing and answers erCancel.
TKernelUserLink& DefaultKernelUserLink();
void SetDefaultKernelUserLink(TKernelUserLink* ALink);

// Shows the busy cursor for its lifetime, restoring it on every way out.
class TBusyCursor {
public:
    TBusyCursor(TKernelUserLink& ALink, QObject* AForm) : FLink(ALink), FForm(AForm)
    {
        FLink.BeginBusy(FForm);
    }
    ~TBusyCursor() { FLink.EndBusy(FForm); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    TKernelUserLink& FLink;
    QObject* FForm;
};
