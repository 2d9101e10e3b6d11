/*
 * Builds the two-period comparison dialog on top of TPeriodDialog. The constructor gives the base
 * class the OK button and the four date edits. OK hands them back as two from-to pairs, the base
 * period first.
 */
#include "fComparePeriods.h"

#include "ui_fComparePeriods.h"

TfmComparePeriods::TfmComparePeriods(QWidget* AParent)
    : TPeriodDialog(AParent), FUi(std::make_unique<Ui::TfmComparePeriods>())
{
    FUi->setupUi(this);
    connect(FUi->btOK, &QPushButton::clicked, this, &TfmComparePeriods::btOKClick);
    connect(FUi->Button1, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate(FUi->btOK, {FUi->deBasePeriodFrom, FUi->deBasePeriodTo, FUi->deCurPeriodFrom, FUi->deCurPeriodTo});
}

TfmComparePeriods::~TfmComparePeriods() = default;

QDateEdit* TfmComparePeriods::deBasePeriodFrom() const
{
    return FUi->deBasePeriodFrom;
}

QDateEdit* TfmComparePeriods::deBasePeriodTo() const
{
    return FUi->deBasePeriodTo;
}

QDateEdit* TfmComparePeriods::deCurPeriodFrom() const
{
    return FUi->deCurPeriodFrom;
}

QDateEdit* TfmComparePeriods::deCurPeriodTo() const
{
    return FUi->deCurPeriodTo;
}

void TfmComparePeriods::btOKClick()
{
    // Each pair is its from-edit, then its to-edit. The order of the pairs matches the order in
    // which FormCreate received the edits.
    AcceptPeriods({{FUi->deBasePeriodFrom, FUi->deBasePeriodTo}, {FUi->deCurPeriodFrom, FUi->deCurPeriodTo}});
}
