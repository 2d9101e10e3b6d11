#pragma once

#include <QString>

class QWidget;

// Translates every text of a form from the language file AFileName, section ASection: the
// window title, the application's display name, then the texts of the form's widgets and
// actions in the form's child order. A missing file leaves the form as it is.
void TranslateForm(QWidget* AForm, const QString& ASection, const QString& AFileName);
