#include "AppForms.h"

#include "MainForm.h"
#include "PrefsIniFile.h"
#include "QtTranslations.h"
#include "ScreenFit.h"
#include "WidgetsUserLink.h"
#include "fAbout.h"
#include "fComparePeriods.h"
#include "fDBConnection.h"
#include "fDataError.h"
#include "fExcel.h"
#include "fPeriods.h"
#include "fTimeMoney.h"
#include "pvConstants.h"

#include <QApplication>
#include <QFont>

#include <memory>

TForm1* Form1 = nullptr;
TfmTimeMoney* fmTimeMoney = nullptr;
TfmAbout* fmAbout = nullptr;
TfmDataError* fmDataError = nullptr;
TfmComparePeriods* fmComparePeriods = nullptr;
TfmPeriods* fmPeriods = nullptr;
TfmDBConnection* fmDBConnection = nullptr;
TfmExcel* fmExcel = nullptr;

namespace {

// The kernel's link to the user: the real cursor, message box and data-error dialog.
std::unique_ptr<TWidgetsUserLink> KernelUserLink;
// Qt's own texts (standard buttons, the file dialogs) in the interface language.
std::unique_ptr<QTranslator> QtTranslator;

}  // namespace

void InitializeApplication()
{
    // Message boxes take this name as their title. (A display name would also be appended
    // to every window title.) The preferences store names its own location.
    QApplication::setOrganizationName(QStringLiteral("Tavrisol"));
    QApplication::setApplicationName(QStringLiteral("Tavrisol Pivot Table"));
    QFont font(QStringLiteral("Lato"));
    font.setPixelSize(16);
    QApplication::setFont(font);
    // The pivot grid asks for "Courier New"; Liberation Mono has the same metrics.
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    // On a small or scaled-up screen a dialog of the design's size would reach past it.
    FitDialogsToScreen();
}

void CreateForms(const QString& ASource)
{
    // Before the first form: a file dialog names the places of its side bar ("Computer") once,
    // when it is made, and the main window makes its dialogs with itself.
    QtTranslator = InstallQtTranslations(ReadLanguage(*OpenPreferencesStore(true), CurrentLanguage));
    Form1 = new TForm1;
    Form1->SetCommandLineSource(ASource);
    // Made after the main window has read the preferences: the Options dialog shows them.
    fmTimeMoney = new TfmTimeMoney(Form1);
    fmAbout = new TfmAbout(Form1);
    fmDataError = new TfmDataError(Form1);
    fmComparePeriods = new TfmComparePeriods(Form1);
    fmPeriods = new TfmPeriods(Form1);
    fmDBConnection = new TfmDBConnection(Form1);
    fmExcel = new TfmExcel(Form1);
    KernelUserLink = std::make_unique<TWidgetsUserLink>(*fmDataError);
    SetDefaultKernelUserLink(KernelUserLink.get());
}

void DestroyForms()
{
    delete Form1;
    Form1 = nullptr;
    fmTimeMoney = nullptr;
    fmAbout = nullptr;
    fmDataError = nullptr;
    fmComparePeriods = nullptr;
    fmPeriods = nullptr;
    fmDBConnection = nullptr;
    fmExcel = nullptr;
    SetDefaultKernelUserLink(nullptr);
    KernelUserLink.reset();
    QtTranslator.reset();
}
