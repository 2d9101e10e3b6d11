#include "TranslateForm.h"

#include "IniFile.h"
#include "Translation.h"
#include "pvConstants.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <functional>

namespace {

// Walks the texts of a form the way translation visits them. Each text passes through
// FTextMap; a text that comes back changed is set. Listing a form's texts uses the same walk
// with a map that records each text and changes none.
class TFormTranslator {
public:
    using TextMap = std::function<QString(const QString&)>;

    // AVisitShownDates: whether a date edit's shown date is looked up like a text.
    TFormTranslator(TextMap ATextMap, bool AVisitShownDates)
        : FTextMap(std::move(ATextMap)), FVisitShownDates(AVisitShownDates)
    {
    }

    QString Text(const QString& AText) const { return FTextMap(AText); }

    // Translates a text through its getter and setter, setting it only when it changes.
    template <typename TGet, typename TSet>
    void Apply(TGet&& AGet, TSet&& ASet) const
    {
        const QString text = AGet();
        const QString translated = Text(text);
        if (translated != text)
            ASet(translated);
    }

    void TranslateObject(QObject* AObject) const;
    void TranslateChildren(QObject* AParent) const;

private:
    void TranslateToolTip(QWidget* AWidget) const
    {
        Apply([&] { return AWidget->toolTip(); },
              [&](const QString& AText) { AWidget->setToolTip(AText); });
    }
    void TranslateTabs(QTabBar* ATabBar) const;
    void TranslateDocumentLines(QTextDocument* ADocument) const;

    TextMap FTextMap;
    bool FVisitShownDates;
};

void TFormTranslator::TranslateTabs(QTabBar* ATabBar) const
{
    for (int i = 0; i < ATabBar->count(); ++i) {
        Apply([&] { return ATabBar->tabText(i); },
              [&](const QString& AText) { ATabBar->setTabText(i, AText); });
        Apply([&] { return ATabBar->tabToolTip(i); },
              [&](const QString& AText) { ATabBar->setTabToolTip(i, AText); });
    }
}

// Each line in place, keeping the line's formatting.
void TFormTranslator::TranslateDocumentLines(QTextDocument* ADocument) const
{
    for (QTextBlock block = ADocument->begin(); block.isValid(); block = block.next()) {
        const QString translated = Text(block.text());
        if (translated == block.text())
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(translated);
    }
}

void TFormTranslator::TranslateObject(QObject* AObject) const
{
    // Labels, buttons and check boxes: text, then tool tip.
    if (auto* label = qobject_cast<QLabel*>(AObject)) {
        Apply([&] { return label->text(); },
              [&](const QString& AText) { label->setText(AText); });
        TranslateToolTip(label);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(AObject)) {
        Apply([&] { return button->text(); },
              [&](const QString& AText) { button->setText(AText); });
        TranslateToolTip(button);
    }
    if (auto* groupBox = qobject_cast<QGroupBox*>(AObject)) {
        Apply([&] { return groupBox->title(); },
              [&](const QString& AText) { groupBox->setTitle(AText); });
        TranslateToolTip(groupBox);
    }
    // Menu items and actions are one kind here: their text only.
    if (auto* action = qobject_cast<QAction*>(AObject)) {
        Apply([&] { return action->text(); },
              [&](const QString& AText) { action->setText(AText); });
    }
    // Tab texts and tool tips, twice: a translation that is itself a key translates again.
    if (auto* tabBar = qobject_cast<QTabBar*>(AObject)) {
        TranslateTabs(tabBar);
        TranslateTabs(tabBar);
    }
    if (auto* list = qobject_cast<QListWidget*>(AObject)) {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            Apply([&] { return item->text(); },
                  [&](const QString& AText) { item->setText(AText); });
            Apply([&] { return item->toolTip(); },
                  [&](const QString& AText) { item->setToolTip(AText); });
        }
    }
    // A date edit's text is its date: a translation takes effect when it reads as a date.
    if (auto* dateEdit = qobject_cast<QDateTimeEdit*>(AObject)) {
        if (FVisitShownDates)
            Apply([&] { return dateEdit->text(); },
                  [&](const QString& AText) {
                      const QDateTime date =
                          QDateTime::fromString(AText, dateEdit->displayFormat());
                      if (date.isValid())
                          dateEdit->setDateTime(date);
                  });
        TranslateToolTip(dateEdit);
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(AObject))
        TranslateDocumentLines(memo->document());
    if (auto* memo = qobject_cast<QTextEdit*>(AObject))
        TranslateDocumentLines(memo->document());
    if (auto* combo = qobject_cast<QComboBox*>(AObject)) {
        for (int i = 0; i < combo->count(); ++i) {
            Apply([&] { return combo->itemText(i); },
                  [&](const QString& AText) { combo->setItemText(i, AText); });
        }
    }
    if (auto* grid = qobject_cast<QTableWidget*>(AObject)) {
        for (int i = 0; i < grid->columnCount(); ++i) {
            if (QTableWidgetItem* header = grid->horizontalHeaderItem(i)) {
                Apply([&] { return header->text(); },
                      [&](const QString& AText) { header->setText(AText); });
            }
        }
    }
    // A group box title once more: a translation that is itself a key translates again.
    if (auto* groupBox = qobject_cast<QGroupBox*>(AObject)) {
        Apply([&] { return groupBox->title(); },
              [&](const QString& AText) { groupBox->setTitle(AText); });
    }
    if (auto* edit = qobject_cast<QLineEdit*>(AObject)) {
        Apply([&] { return edit->placeholderText(); },
              [&](const QString& AText) { edit->setPlaceholderText(AText); });
    }
}

// Controls whose children are their own parts (the line edit of a spin box or combo box, the
// scroll bars of a view), not widgets of the form.
bool HasOwnParts(const QObject* AObject)
{
    if (qobject_cast<const QAbstractSpinBox*>(AObject) || qobject_cast<const QComboBox*>(AObject))
        return true;
    return qobject_cast<const QAbstractScrollArea*>(AObject)
           && !qobject_cast<const QScrollArea*>(AObject);
}

// Another form or a file dialog the form holds: it translates itself, or not at all.
bool IsOtherWindow(const QObject* AObject)
{
    return qobject_cast<const QDialog*>(AObject) != nullptr;
}

void TFormTranslator::TranslateChildren(QObject* AParent) const
{
    for (QObject* child : AParent->children()) {
        if (IsOtherWindow(child))
            continue;
        TranslateObject(child);
        if (!HasOwnParts(child))
            TranslateChildren(child);
    }
}

}  // namespace

void TranslateForm(QWidget* AForm, const QString& ASection, const QString& AFileName)
{
    const std::optional<IniFile> iniFile = ReadLanguageFile(AFileName);
    if (!iniFile)
        return;
    const TFormTranslator translator(
        [&](const QString& AText) { return TranslateText(AText, ASection, *iniFile); }, true);
    translator.Apply([&] { return AForm->windowTitle(); },
                     [&](const QString& AText) { AForm->setWindowTitle(AText); });
    translator.Apply([] { return QGuiApplication::applicationDisplayName(); },
                     [](const QString& AText) {
                         QGuiApplication::setApplicationDisplayName(AText);
                     });
    translator.TranslateChildren(AForm);
}

void TranslateFormOnCreate(QWidget* AForm)
{
    if (CurrentLanguage != QLatin1String("English"))
        TranslateForm(AForm, SectionTranslateBelow, TranslationFileName);
}

QStringList FormTexts(QWidget* AForm)
{
    QStringList texts;
    const TFormTranslator lister(
        [&](const QString& AText) {
            if (!AText.isEmpty() && !texts.contains(AText))
                texts.append(AText);
            return AText;
        },
        false);
    lister.Text(AForm->windowTitle());
    lister.TranslateChildren(AForm);
    return texts;
}
