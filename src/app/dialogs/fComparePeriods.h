#pragma once

#include "PeriodDialog.h"

#include <memory>

class QDateEdit;

namespace Ui {
class TfmComparePeriods;
}

// "Select periods to compare": the base period and the current period, each from a first to
// a last date. The caller fills the four date edits, shows the dialog modally and reads
// Result and the edits afterwards.
class TfmComparePeriods : public TPeriodDialog {
    Q_OBJECT

public:
    explicit TfmComparePeriods(QWidget* AParent = nullptr);
    ~TfmComparePeriods() override;

    QDateEdit* deBasePeriodFrom() const;
    QDateEdit* deBasePeriodTo() const;
    QDateEdit* deCurPeriodFrom() const;
    QDateEdit* deCurPeriodTo() const;

private slots:
    void btOKClick();

private:
    std::unique_ptr<Ui::TfmComparePeriods> FUi;
};
