// The tab "Common" of the Options dialog: the options of the whole program.

#include "fTimeMoney.h"

#include "ui_fTimeMoney.h"

#include "Conversions.h"
#include "SameText.h"
#include "pvConstants.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>

// The language files' names, each once, in name order; the current language selected.
void TfmTimeMoney::LoadLanguages(const QString& ATranslationsFolder)
{
    QComboBox* languages = FUi->cbLanguage;
    languages->clear();
    const QFileInfoList files =
        QDir(ATranslationsFolder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
        languages->addItem(file.completeBaseName());
    languages->setCurrentIndex(-1);
    for (int i = 0; i < languages->count(); ++i) {
        if (SameText(languages->itemText(i), CurrentLanguage)) {
            languages->setCurrentIndex(i);
            break;
        }
    }
}

// Only digits and one decimal separator get into the share field. Keys that type no
// character (moving, deleting, confirming, shortcuts) pass.
bool TfmTimeMoney::edShareForOthersKeyDown(const QKeyEvent& AEvent)
{
    const QString text = AEvent.text();
    if (text.isEmpty() || !text[0].isPrint())
        return false;
    const QChar character = text[0];
    const QChar separator = FFormat.DecimalSeparator;
    const bool isDigit = character >= u'0' && character <= u'9';
    if (character.unicode() > 255 || (!isDigit && character != separator)) {
        ShowMessage(SInvalidKey + u' ' + character);
        return true;
    }
    if (character == separator && FUi->edShareForOthers->text().contains(separator)) {
        ShowMessage(SInvalidKeyTwice + u' ' + character);
        return true;
    }
    return false;
}

void TfmTimeMoney::edShareForOthersExit()
{
    if (FUi->edShareForOthers->text().isEmpty())
        FUi->edShareForOthers->setText(FloatToStr(ShareForOthers, FFormat));
}

void TfmTimeMoney::CommitCommonOptions(double AShareForOthers)
{
    const QString language = FUi->cbLanguage->currentText();
    if (FUi->cbLanguage->currentIndex() >= 0) {
        if (language != CurrentLanguage) {
            QMessageBox::information(this, QGuiApplication::applicationDisplayName(), SReloadForLanguage,
                                     QMessageBox::Ok | QMessageBox::Cancel);
        }
        CurrentLanguage = language;
    }
    ShareForOthers = AShareForOthers;
    OpenLastAutomatic = FUi->cbOpenLastFileAutomatically->isChecked();
    HideHints = FUi->cbHideHints->isChecked();
}
