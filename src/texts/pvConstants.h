#pragma once

// Process-wide texts, setting names, shared numbers and options.
// The text table starts in English and is translated once at start-up.

#include <QString>

#include <array>
#include <span>

class IniFile;

// The text table, in the order in which it is translated, then the messages.
#define TEXT_ENTRY(name, english) extern QString name;
#include "TextTable.inc"
#include "MessageTable.inc"
#undef TEXT_ENTRY

inline constexpr int TextTableSize = 52;

// The entries of the text table in their order, for translation and tests.
const std::array<QString*, TextTableSize>& TextTable();
// The entries of the messages in their order.
std::span<QString* const> MessageTable();

// Puts every entry of the text table and of the messages back to its English text.
void ResetTextTable();

// Replaces every entry of the text table, then of the messages, by its translation from the
// "Translate Below" section of an open language file; a missing key or an empty value keeps
// the entry.
void TranslateConstants(const IniFile& AIniFile);

// Setting names: sections and keys of the project file and the preferences.
inline const QString KeyLanguage = QStringLiteral("Language");
// The project's first section: the application writes it, and the kernel reads in it the
// language that the project's keys are written in.
inline const QString SectionHeader = QStringLiteral("Header");
inline const QString SectionCommon = QStringLiteral("Common");
inline const QString KeyProductVersion = QStringLiteral("ProductVersion");
inline const QString SectionKernel = QStringLiteral("Kernel");
inline const QString SectionActions = QStringLiteral("Actions");
inline const QString KeyFileName = QStringLiteral("FileName");
inline const QString SectionRatesPrefix = QStringLiteral("Rates");
inline const QString SectionColumns = QStringLiteral("Columns");
inline const QString KeyADOString = QStringLiteral("ADOString");
inline const QString KeySQL = QStringLiteral("SQL");
inline const QString SectionHeaderData = QStringLiteral("HeaderData");
inline const QString KeyHeaderTop = QStringLiteral("HeaderTop");
inline const QString KeyHeaderBottom = QStringLiteral("HeaderBottom");
inline const QString KeyDataTop = QStringLiteral("DataTop");
inline const QString KeyDataBottom = QStringLiteral("DataBottom");
inline const QString KeyLeft = QStringLiteral("Left");
inline const QString KeyRight = QStringLiteral("Right");
inline const QString TempProjectFileName = QStringLiteral("TempFile$.qlm");

// Section of the language files that holds the translations.
inline const QString SectionTranslateBelow = QStringLiteral("Translate Below");

// Shared numbers.
inline constexpr int DefColumnWidth = 530;
inline constexpr int DefNormalizeCount = 7;
inline constexpr int MaxLabelLength = 55;
inline constexpr int MinClusterCount = 7;

// Options, one per process.
extern double ShareForOthers;
extern bool OpenLastAutomatic;
extern bool HideHints;
extern QString CurrentLanguage;
extern QString TranslationFileName;
