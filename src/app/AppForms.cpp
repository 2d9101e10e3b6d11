#include "AppForms.h"

#include "MainForm.h"
#include "WidgetsUserLink.h"
#include "fComparePeriods.h"
#include "fDataError.h"
#include "fPeriods.h"

#include <QApplication>
#include <QFont>

#include <memory>

TForm1* Form1 = nullptr;
TfmDataError* fmDataError = nullptr;
TfmComparePeriods* fmComparePeriods = nullptr;
TfmPeriods* fmPeriods = nullptr;

namespace {

// The kernel's link to the user: the real cursor, message box and data-error dialog.
std::unique_ptr<TWidgetsUserLink> KernelUserLink;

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
}

void CreateForms(const QString& ASource)
{
    Form1 = new TForm1;
    Form1->SetCommandLineSource(ASource);
    fmDataError = new TfmDataError(Form1);
    fmComparePeriods = new TfmComparePeriods(Form1);
    fmPeriods = new TfmPeriods(Form1);
    KernelUserLink = std::make_unique<TWidgetsUserLink>(*fmDataError);
    SetDefaultKernelUserLink(KernelUserLink.get());
}

void DestroyForms()
{
    delete Form1;
    Form1 = nullptr;
    fmDataError = nullptr;
    fmComparePeriods = nullptr;
    fmPeriods = nullptr;
    SetDefaultKernelUserLink(nullptr);
    KernelUserLink.reset();
}
