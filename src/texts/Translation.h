#pragma once

#include <QString>

class IniFile;

// The translation of one text from an open language file: the value of key AText in
// section ASection when it exists and is not empty, otherwise AText unchanged.
QString TranslateText(const QString& AText, const QString& ASection, const IniFile& AIniFile);
