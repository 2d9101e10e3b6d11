#pragma once

#include "PeriodDialog.h"

#include <memory>

class QDateEdit;

namespace Ui {
class TfmPeriods;
}

// "Select time period": one span of dates, from a first to a last date. The caller shows
// the dialog modally and reads Result and the two edits afterwards; the edits keep the
// dates between showings.
class TfmPeriods : public TPeriodDialog {
    Q_OBJECT

public:
    explicit TfmPeriods(QWidget* AParent = nullptr);
    ~TfmPeriods() override;

    QDateEdit* deFrom() const;
    QDateEdit* deTo() const;

private slots:
    void btOKClick();

private:
    std::unique_ptr<Ui::TfmPeriods> FUi;
};
