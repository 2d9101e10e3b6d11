/*
 * The About box: fixed size and translated, then filled with the logo, product name, version,
 * support address and site. An event filter catches left clicks on the address and site labels and
 * opens a mailto link or the site.
 */
#include "fAbout.h"

#include "UrlOpener.h"

#include "ui_fAbout.h"

#include "ApplicationResources.h"
#include "TranslateForm.h"

#include <QMouseEvent>
#include <QPixmap>

#include <stdexcept>

TfmAbout::TfmAbout(QWidget* AParent)
    : QDialog(AParent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FUi(std::make_unique<Ui::TfmAbout>())
{
    FUi->setupUi(this);
    // The size is fixed to the size designed in the form.
    setFixedSize(size());
    connect(FUi->Button1, &QPushButton::clicked, this, &TfmAbout::close);
    // Labels have no click of their own.
    FUi->lbEMail->installEventFilter(this);
    FUi->lbSite->installEventFilter(this);
    FormCreate();
}

TfmAbout::~TfmAbout() = default;

QUrl TfmAbout::SupportMailUrl()
{
    // The subject is already percent-encoded (%20 for the space).
    return QUrl(QStringLiteral("mailto:") + SupportEMail
                + QStringLiteral("?Subject=Tavrisol%20question"));
}

QLabel* TfmAbout::imLogo() const
{
    return FUi->imLogo;
}

QLabel* TfmAbout::lbName() const
{
    return FUi->lbName;
}

QLabel* TfmAbout::lbVersion() const
{
    return FUi->lbVersion;
}

QLabel* TfmAbout::lbEMail() const
{
    return FUi->lbEMail;
}

QLabel* TfmAbout::lbSite() const
{
    return FUi->lbSite;
}

void TfmAbout::FormCreate()
{
    // The translation comes first, so the label texts extended below keep their translated
    // beginnings.
    TranslateFormOnCreate(this);
    InitApplicationResources();
    QPixmap logo;
    // Without the logo resource the constructor throws, and no About box is made.
    if (!logo.load(QStringLiteral(":/Logo")))
        throw std::runtime_error("The About box's logo (resource \"Logo\") is missing");
    FUi->imLogo->setPixmap(logo);
    setWindowTitle(windowTitle() + QLatin1Char(' ') + ProductName);
    FUi->lbName->setText(ProductName);
    // The version is appended to the label's own, possibly translated, text.
    FUi->lbVersion->setText(FUi->lbVersion->text() + QLatin1Char(' ') + ProductVersion);
    // The addresses are set here, after the translation: they are no texts to translate.
    FUi->lbEMail->setText(FUi->lbEMail->text() + QLatin1Char(' ') + SupportEMail);
    FUi->lbSite->setText(ProductSite);
}

bool TfmAbout::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
        if (AWatched == FUi->lbEMail) {
            lbEMailClick();
            // Returning true consumes the release, so the label gets no further handling of it.
            return true;
        }
        if (AWatched == FUi->lbSite) {
            lbSiteClick();
            return true;
        }
    }
    // Other events and other buttons get the dialog's usual handling.
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfmAbout::lbEMailClick()
{
    OpenUrl(SupportMailUrl());
}

void TfmAbout::lbSiteClick()
{
    OpenUrl(QUrl(ProductSite));
}
