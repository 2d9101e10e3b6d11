#pragma once

#include "KernelUserLink.h"

class TfmDataError;

// The kernel's link to the user on real widgets: the application's wait cursor, the message
// box and the data-error dialog.
class TWidgetsUserLink : public TKernelUserLink {
public:
    // ADataError is the program's one data-error dialog; its parent window also parents the
    // message box.
    explicit TWidgetsUserLink(TfmDataError& ADataError) : FDataError(ADataError) {}

    void BeginBusy(QObject* AForm) override;
    void EndBusy(QObject* AForm) override;
    void ShowFileCannotBeOpened(const QString& AReason) override;
    TDataErrorResult AskDataError(const QString& AMessage, const QString& ARow,
                                  const QString& AColumn) override;

private:
    TfmDataError& FDataError;
};
