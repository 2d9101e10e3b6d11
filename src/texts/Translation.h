#pragma once

#include "IniFile.h"

#include <QString>

#include <optional>

// The translation of one text from an open language file: the value of key AText in
// section ASection when it exists and is not empty, otherwise AText unchanged.
QString TranslateText(const QString& AText, const QString& ASection, const IniFile& AIniFile);

// The language file AFileName, read; none when no regular file bears that name or it cannot be
// read as a language file (larger than any, or unreadable): the texts then stay English. Forms
// are translated while the program starts, where an error would end it.
std::optional<IniFile> ReadLanguageFile(const QString& AFileName);
