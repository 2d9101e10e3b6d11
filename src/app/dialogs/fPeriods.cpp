/*
 * Single-span variant of the period dialog. The constructor gives TPeriodDialog the OK button and
 * both date edits, and OK hands them back to AcceptPeriods as one from-to pair.
 */
#include "fPeriods.h"

#include "ui_fPeriods.h"

TfmPeriods::TfmPeriods(QWidget* AParent) : TPeriodDialog(AParent), FUi(std::make_unique<Ui::TfmPeriods>())
{
    FUi->setupUi(this);
    connect(FUi->btOK, &QPushButton::clicked, this, &TfmPeriods::btOKClick);
    connect(FUi->Button1, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate(FUi->btOK, {FUi->deFrom, FUi->deTo});
}

TfmPeriods::~TfmPeriods() = default;

QDateEdit* TfmPeriods::deFrom() const
{
    return FUi->deFrom;
}

QDateEdit* TfmPeriods::deTo() const
{
    return FUi->deTo;
}

void TfmPeriods::btOKClick()
{
    AcceptPeriods({{FUi->deFrom, FUi->deTo}});
}
