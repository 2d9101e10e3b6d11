#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Translates every text of a form from the language file AFileName, section ASection: the
// window title, the application's display name, then the texts of the form's widgets and
// actions in the form's child order. A missing file leaves the form as it is.
void TranslateForm(QWidget* AForm, const QString& ASection, const QString& AFileName);

// What every form does while it is created: unless the current language is "English", it
// translates itself from the current language file's section "Translate Below".
void TranslateFormOnCreate(QWidget* AForm);

// The texts of a form that TranslateForm looks up, in the order it looks them up, each once
// and none empty: what a language file must hold to translate the form. Left out are the
// application's display name (a text of the application, not of the form) and the shown
// dates of date edits (no language file holds dates).
QStringList FormTexts(QWidget* AForm);
