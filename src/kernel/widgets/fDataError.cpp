#include "fDataError.h"

#include "ui_fDataError.h"

#include "TranslateForm.h"
#include "pvConstants.h"

TfmDataError::TfmDataError(QWidget* AParent)
    : QDialog(AParent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FUi(std::make_unique<Ui::TfmDataError>())
{
    FUi->setupUi(this);
    setFixedSize(size());
    connect(FUi->Button1, &QPushButton::clicked, this, &TfmDataError::Button4Click);
    connect(FUi->Button2, &QPushButton::clicked, this, &TfmDataError::Button2Click);
    connect(FUi->Button3, &QPushButton::clicked, this, &TfmDataError::Button3Click);
    connect(FUi->Button4, &QPushButton::clicked, this, &TfmDataError::Button4Click);
    FormCreate();
}

TfmDataError::~TfmDataError() = default;

QLabel* TfmDataError::lbMessage() const
{
    return FUi->lbMessage;
}

QLabel* TfmDataError::lbRow() const
{
    return FUi->lbRow;
}

QLabel* TfmDataError::lbColumn() const
{
    return FUi->lbColumn;
}

void TfmDataError::FormCreate()
{
    TranslateFormOnCreate(this);
}

void TfmDataError::Button2Click()
{
    FError = erIgnore;
    accept();
}

void TfmDataError::Button3Click()
{
    FError = erIgnoreAll;
    accept();
}

void TfmDataError::Button4Click()
{
    reject();
}

// Escape and the window frame end here too: a dialog closed without a button stops the load,
// instead of repeating an earlier answer (an earlier "Ignore All" would drop every further
// bad row without asking).
void TfmDataError::reject()
{
    FError = erCancel;
    QDialog::reject();
}
