// Checks the language files that the build writes beside the program, and their sources: every
// text of the text table, the messages and every form has a translation in every language that
// keeps the places the text fills in ("%1"), no file holds a text that nothing shows, and a
// text given in two source files is translated alike.
#include "IniFile.h"
#include "LanguageSource.h"
#include "TranslateForm.h"
#include "pvConstants.h"

#include "MainForm.h"
#include "fComparePeriods.h"
#include "fExcel.h"
#include "fPeriods.h"
#include "fTimeMoney.h"
#include "ui_fAbout.h"
#include "ui_fDBConnection.h"
#include "ui_fDataError.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QStringList Languages{"English", "Русский", "Français", "Deutsch", "Italiano", "Español"};
const QString TextTableUnit = QStringLiteral("pvConstants");

// A form as it stands when it translates itself. A form that sets texts of its own after
// translating (the About box appends the product's name) is listed as its design.
template <typename TUi, typename TForm = QDialog>
std::unique_ptr<QWidget> Design()
{
    auto form = std::make_unique<TForm>();
    TUi ui;
    ui.setupUi(form.get());
    return form;
}

// A form made as the program makes it, with preferences of its own (none).
template <typename TForm>
std::unique_ptr<QWidget> Made()
{
    static const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    return std::make_unique<TForm>();
}

struct TFormFactory {
    // The unit whose source file holds the form's texts: translations/<Language>/<Unit>.txt.
    QString Unit;
    std::function<std::unique_ptr<QWidget>()> Make;
    // The texts the form shows from its code, not from its widgets.
    std::function<QStringList()> TextsInCode = [] { return QStringList(); };
};

// Every form of the program. A new form adds its line here and its texts to the six languages.
const std::vector<TFormFactory>& Forms()
{
    static const std::vector<TFormFactory> forms{
        {"fDataError", Design<Ui::TfmDataError>},
        {"fDBConnection", Design<Ui::TfmDBConnection>},
        {"fAbout", Design<Ui::TfmAbout>},
        {"Main", Made<TForm1>, &TForm1::TextsInCode},
        {"fTimeMoney", Made<TfmTimeMoney>, &TfmTimeMoney::TextsInCode},
        {"fExcel", Made<TfmExcel>},
        {"fComparePeriods", Made<TfmComparePeriods>},
        {"fPeriods", Made<TfmPeriods>},
    };
    return forms;
}

// Language files look texts up without regard to case.
QString Folded(const QString& AText)
{
    return AText.toCaseFolded();
}

// The text table's texts, then the messages'.
QStringList TextTableTexts()
{
    ResetTextTable();
    QStringList texts;
    for (const QString* text : TextTable())
        texts.append(*text);
    for (const QString* text : MessageTable())
        texts.append(*text);
    return texts;
}

// The places "%1", "%2" … that a text fills in (a translation may order them otherwise).
QStringList Placeholders(const QString& AText)
{
    QStringList places;
    static const QRegularExpression place(QStringLiteral("%[1-9]"));
    for (auto match = place.globalMatch(AText); match.hasNext();)
        places << match.next().captured();
    places.sort();
    return places;
}

// The texts each unit shows: the forms' and the text table's.
QMap<QString, QStringList> TextsByUnit()
{
    QMap<QString, QStringList> texts;
    texts.insert(TextTableUnit, TextTableTexts());
    for (const TFormFactory& form : Forms())
        texts.insert(form.Unit, FormTexts(form.Make().get()) + form.TextsInCode());
    return texts;
}

QString BuiltLanguageFile(const QString& ALanguage)
{
    return QStringLiteral(TAVRISOL_TRANSLATIONS_DIR "/") + ALanguage + QStringLiteral(".txt");
}

std::vector<LanguageSource> Sources(const QString& ALanguage)
{
    return ReadLanguageFolder(QStringLiteral(TAVRISOL_TRANSLATION_SOURCES "/") + ALanguage);
}

QString Where(const LanguageSource& ASource, const TranslationLine& ALine)
{
    return ASource.FileName + u':' + QString::number(ALine.LineNumber);
}

}  // namespace

TEST(LanguageFiles, OneFilePerLanguageInTheLayoutTheProgramReads)
{
    const QStringList written = QDir(TAVRISOL_TRANSLATIONS_DIR).entryList({"*.txt"}, QDir::Files);
    const QStringList sourceFolders =
        QDir(TAVRISOL_TRANSLATION_SOURCES).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), Languages.size());
    EXPECT_EQ(QSet<QString>(sourceFolders.begin(), sourceFolders.end()),
              QSet<QString>(Languages.begin(), Languages.end()));

    for (const QString& language : Languages) {
        SCOPED_TRACE(language.toStdString());
        QFile file(BuiltLanguageFile(language));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
        // UTF-16 LE, every line ending in CR LF.
        const QString text = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        EXPECT_TRUE(text.startsWith("[Translate Below]\r\n"));
        EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\r\n")));

        const IniFile ini(file.fileName());
        EXPECT_EQ(ini.ReadSections(), QStringList{SectionTranslateBelow});
    }
}

TEST(LanguageFiles, TranslateEveryTextOfTheTextTableAndOfEveryForm)
{
    const QMap<QString, QStringList> texts = TextsByUnit();
    EXPECT_EQ(texts.value(TextTableUnit).size(), TextTableSize + qsizetype(MessageTable().size()));
    for (const TFormFactory& form : Forms())
        EXPECT_FALSE(texts.value(form.Unit).isEmpty()) << form.Unit.toStdString();

    for (const QString& language : Languages) {
        const IniFile ini(BuiltLanguageFile(language));
        for (auto unit = texts.begin(); unit != texts.end(); ++unit) {
            for (const QString& text : unit.value()) {
                // A text with blanks at either end can never be a key (keys are trimmed):
                // it stays English, as the comparison dialog's caption does.
                if (text != text.trimmed())
                    continue;
                SCOPED_TRACE((language + u' ' + unit.key() + QStringLiteral(": ") + text)
                                 .toStdString());
                const QString translation = ini.ReadString(SectionTranslateBelow, text, {});
                EXPECT_FALSE(translation.isEmpty());
                // A file name, a sheet or a number filled into the text must find its place.
                EXPECT_EQ(Placeholders(translation), Placeholders(text));
                // English keeps every text; texts that differ in letter case only share a
                // key, whose first line counts.
                if (language == QLatin1String("English")) {
                    EXPECT_EQ(Folded(translation), Folded(text));
                }
            }
        }
    }
}

TEST(LanguageFiles, HoldOnlyTextsOfTheirUnit)
{
    QMap<QString, QSet<QString>> known;
    const QMap<QString, QStringList> texts = TextsByUnit();
    for (auto unit = texts.begin(); unit != texts.end(); ++unit) {
        for (const QString& text : unit.value())
            known[unit.key()].insert(Folded(text));
    }

    for (const QString& language : Languages) {
        for (const LanguageSource& source : Sources(language)) {
            SCOPED_TRACE(source.FileName.toStdString());
            const auto unitTexts = known.constFind(source.Unit);
            if (unitTexts == known.cend()) {
                ADD_FAILURE() << "no form of unit " << source.Unit.toStdString()
                              << " in Forms() of this test: add its factory there";
                continue;
            }
            for (const TranslationLine& line : source.Lines) {
                EXPECT_TRUE(unitTexts->contains(Folded(line.Key)))
                    << Where(source, line).toStdString() << ": \"" << line.Key.toStdString()
                    << "\" is no text of " << source.Unit.toStdString();
            }
        }
    }
}

TEST(LanguageFiles, TranslateATextGivenTwiceAlike)
{
    for (const QString& language : Languages) {
        // The first place each text is translated, as the written file keeps it.
        struct TFirst {
            TranslationLine Line;
            QString Where;
        };
        QMap<QString, TFirst> first;
        for (const LanguageSource& source : Sources(language)) {
            for (const TranslationLine& line : source.Lines) {
                const QString key = Folded(line.Key);
                const auto earlier = first.constFind(key);
                if (earlier == first.cend()) {
                    first.insert(key, {line, Where(source, line)});
                    continue;
                }
                // Texts that differ in letter case only and each keep their own wording
                // ("Share by Sum", "Share by sum" in English) agree.
                const bool bothKept = line.Value == line.Key
                                      && earlier->Line.Value == earlier->Line.Key;
                if (bothKept)
                    continue;
                EXPECT_EQ(line.Value.toStdString(), earlier->Line.Value.toStdString())
                    << Where(source, line).toStdString() << " translates \""
                    << line.Key.toStdString() << "\" otherwise than "
                    << earlier->Where.toStdString();
            }
        }
    }
}

TEST(LanguageSources, AFaultyLineStopsTheBuildNamingTheFileAndLine)
{
    const struct {
        const char* content;
        const char* message;
    } cases[] = {
        {"All=Alle\nToday Heute\n", ":2: no \"=\""},
        {"; comment\n\n  =Leer\n", ":3: no text before"},
        {"[Translate Below]\nAll=Alle\n", ":1: a section header"},
        {"All=Alle\n\xC3\x28\n", ": not UTF-8"},
    };
    const QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const QString fileName = dir.filePath("fFaulty.txt");
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        try {
            ReadLanguageSource(fileName);
            ADD_FAILURE() << "no error";
        } catch (const LanguageSourceError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr((fileName + c.message).toStdString()));
        }
    }
}

TEST(LanguageSources, TheWrittenFileKeepsTheFirstTranslationOfATextGivenTwice)
{
    const QTemporaryDir dir;
    const auto write = [&](const char* AName, const QByteArray& AContent) {
        QFile file(dir.filePath(AName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AContent);
    };
    // A byte-order mark, CR LF and blanks around the parts are allowed in a source.
    write("fFirst.txt", "\xEF\xBB\xBFOK = Gut \r\nAbout=Über\r\n");
    write("fSecond.txt", "ok=Okay\nVersion:=Fassung: 2=zwei\n");

    const IniFile file =
        BuildLanguageFile(ReadLanguageFolder(dir.path()), dir.filePath("Deutsch.txt"));
    EXPECT_EQ(file.ReadSection(SectionTranslateBelow),
              (QStringList{"OK", "About", "Version:"}));
    EXPECT_EQ(file.ReadString(SectionTranslateBelow, "OK", {}), "Gut");
    EXPECT_EQ(file.ReadString(SectionTranslateBelow, "Version:", {}), "Fassung: 2=zwei");
}

TEST(LanguageSources, AShownTextLosesItsAcceleratorMarkers)
{
    EXPECT_EQ(ShownText("Save &As"), "Save As");
    EXPECT_EQ(ShownText("&File"), "File");
    EXPECT_EQ(ShownText("R&&D &Dept"), "R&D Dept");
    EXPECT_EQ(ShownText("Без меток"), "Без меток");
}
