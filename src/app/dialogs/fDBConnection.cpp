#include "fDBConnection.h"

#include "ui_fDBConnection.h"

#include "ApplicationFolders.h"
#include "TranslateForm.h"
#include "pvConstants.h"

namespace {

// What the dialog offers before anything else: the bundled example database in the interface
// language, as the open dialog offers the example files.
QString ExampleConnectionString()
{
    return QStringLiteral("Provider=SQLite;Data Source=")
           + ExamplesFolder(CurrentLanguage) + QStringLiteral("DB/SalesDataBase.sqlite");
}

const QString ExampleSQL = QStringLiteral("SELECT * FROM  Sales");

}  // namespace

TfmDBConnection::TfmDBConnection(QWidget* AParent)
    : QDialog(AParent), FUi(std::make_unique<Ui::TfmDBConnection>())
{
    FUi->setupUi(this);
    connect(FUi->btOK, &QPushButton::clicked, this, &TfmDBConnection::btOKClick);
    connect(FUi->Button1, &QPushButton::clicked, this, &TfmDBConnection::Button1Click);
    FormCreate();
}

TfmDBConnection::~TfmDBConnection() = default;

QLineEdit* TfmDBConnection::edADOString() const
{
    return FUi->edADOString;
}

QPlainTextEdit* TfmDBConnection::mSQL() const
{
    return FUi->mSQL;
}

void TfmDBConnection::FormCreate()
{
    TranslateFormOnCreate(this);
    // Set after the translation: a connection string and a query are no texts to translate,
    // and the example's path is known only where the program runs.
    FUi->edADOString->setText(ExampleConnectionString());
    FUi->mSQL->setPlainText(ExampleSQL);
}

void TfmDBConnection::showEvent(QShowEvent* AEvent)
{
    FResult = false;
    QDialog::showEvent(AEvent);
}

void TfmDBConnection::btOKClick()
{
    FResult = true;
    accept();
}

void TfmDBConnection::Button1Click()
{
    reject();
}
