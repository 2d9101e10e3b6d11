#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

class IniFile;

class LanguageSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One line "English text=Translation" of a language's source file.
struct TranslationLine {
    QString Key;
    QString Value;
    int LineNumber = 0;
};

// A source file translations/<Language>/<Unit>.txt: UTF-8, one translation a line, no section
// header; empty lines and lines that begin with ";" are left out.
struct LanguageSource {
    QString FileName;
    // The file's name without ".txt": the unit whose texts it holds.
    QString Unit;
    std::vector<TranslationLine> Lines;
};

// Reads one source file; throws LanguageSourceError naming the file and line of a fault (a
// line without "=", an empty key, a section header, text that is not UTF-8).
LanguageSource ReadLanguageSource(const QString& AFileName);

// The source files of a language's folder in the order of their names.
std::vector<LanguageSource> ReadLanguageFolder(const QString& AFolder);

// A text as the user reads it on the screen: the accelerator markers of menu texts taken out
// ("Save &As" reads "Save As"), "&&" read as one "&".
QString ShownText(const QString& AText);

// The language file that the program reads, made of the sources: every key once, in section
// "Translate Below"; a key given again (letter case aside) keeps its first translation.
IniFile BuildLanguageFile(const std::vector<LanguageSource>& ASources, const QString& AFileName);
