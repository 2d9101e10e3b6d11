#pragma once

#include "KernelTypes.h"

#include <QDialog>

#include <memory>

class QLabel;

namespace Ui {
class TfmDataError;
}

// Asks the user what to do about one data row whose amount or date does not convert: stop
// the load, skip the row, or skip it and every later bad row. Created once and reused.
// Closed without a button (Escape, the window frame) it answers erCancel.
class TfmDataError : public QDialog {
    Q_OBJECT

public:
    explicit TfmDataError(QWidget* AParent = nullptr);
    ~TfmDataError() override;

    // The answer of the last showing; erCancel before any.
    TDataErrorResult Result() const { return FError; }
    void reject() override;

    QLabel* lbMessage() const;
    QLabel* lbRow() const;
    QLabel* lbColumn() const;

private slots:
    void Button2Click();
    void Button3Click();
    // Both "Abort" and "Cancel".
    void Button4Click();

private:
    void FormCreate();

    std::unique_ptr<Ui::TfmDataError> FUi;
    TDataErrorResult FError = erCancel;
};
