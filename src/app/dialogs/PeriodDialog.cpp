/*
 * The shared base of the period dialogs. FormCreate is called after the form is built: it fixes
 * the form's size, sets up each date edit and translates the form. Each showing clears the answer
 * and puts the focus on OK. AcceptPeriods checks each from/to pair before accepting.
 */
#include "PeriodDialog.h"

#include "FormatSettings.h"
#include "TranslateForm.h"
#include "pvConstants.h"

#include <QDateEdit>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The user's short date pattern ("m/d/yyyy") as a pattern of the date edit ("M/d/yyyy").
QString DateEditFormat(const FormatSettings& AFormat)
{
    // m in either case becomes M, and d and y become lowercase; "/" becomes the user's date
    // separator and any other character is quoted as literal text, so "dd.mm.yyyy" turns into
    // "dd'.'MM'.'yyyy".
    QString pattern;
    for (const QChar c : AFormat.ShortDateFormat) {
        const QChar letter = c.toLower();
        if (letter == u'm')
            pattern += u'M';
        else if (letter == u'd' || letter == u'y')
            pattern += letter;
        else if (c == u'/')
            pattern += QStringLiteral("'") + AFormat.DateSeparator + QStringLiteral("'");
        else
            pattern += QStringLiteral("'") + c + QStringLiteral("'");
    }
    return pattern;
}

}  // namespace

TPeriodDialog::TPeriodDialog(QWidget* AParent)
    : QDialog(AParent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
}

void TPeriodDialog::FormCreate(QPushButton* AOk, std::initializer_list<QDateEdit*> ADateEdits)
{
    FOk = AOk;
    // This freezes the size the form had when it was set up, so FormCreate must follow the form's
    // setup.
    setFixedSize(size());
    const QString format = DateEditFormat(FormatSettings::System());
    for (QDateEdit* edit : ADateEdits) {
        edit->setCalendarPopup(true);
        // The data may reach far back; the edit's own limit is 1752.
        edit->setMinimumDate(QDate(100, 1, 1));
        edit->setDisplayFormat(format);
    }
    TranslateFormOnCreate(this);
}

void TPeriodDialog::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    FormActivate();
}

void TPeriodDialog::FormActivate()
{
    FResult = false;
    if (FOk)
        FOk->setFocus();
}

void TPeriodDialog::AcceptPeriods(
    std::initializer_list<std::pair<const QDateEdit*, const QDateEdit*>> APeriods)
{
    for (const auto& [from, to] : APeriods) {
        // Equal dates pass; the first pair that ends before it begins stops the check.
        if (to->date() < from->date()) {
            QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationName(), SImpossiblePeriods,
                            QMessageBox::Ok, this);
            box.exec();
            return;
        }
    }
    // The answer is set before accept(), so Result() reads true once exec() returns.
    FResult = true;
    accept();
}
