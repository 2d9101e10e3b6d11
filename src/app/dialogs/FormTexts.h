#pragma once

#include <QString>

#include <initializer_list>

// Translates texts that a form keeps in code rather than on its widgets (its messages, the
// headers of its model-based grids) from the same language file and section as the form's
// widgets. Like the widgets, they stay English when the current language is "English" or
// the language file is missing.
void TranslateFormTexts(std::initializer_list<QString*> ATexts);
