// The captions that the user guides quote are the program's own: a guide sets a caption of the
// program in bold (the steps of a menu path joined by " > "), and each must be a text of the
// language files of the guide's language as the user reads it: for the English guide a text
// the program holds (a key), for the Russian one a Russian translation. Letter case aside, as
// a caption may begin a sentence or stand within one.
#include "LanguageSource.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QString ReadGuide(const char* AName)
{
    QFile file(QStringLiteral(TAVRISOL_GUIDES "/") + QLatin1String(AName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName;
    return QString::fromUtf8(file.readAll());
}

// The guide's text without its code, whose "**" are no emphasis.
QString WithoutCode(QString AMarkdown)
{
    static const QRegularExpression blocks(QStringLiteral("^```.*?^```"), QRegularExpression::MultilineOption
                                                                              | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression spans(QStringLiteral("`[^`]*`"));
    return AMarkdown.remove(blocks).remove(spans);
}

QString Folded(const QString& AText)
{
    return AText.simplified().toCaseFolded();
}

// The texts of a language as the user reads them: its English keys, or its translations.
QSet<QString> ProgramTexts(const char* ALanguage, bool AKeys)
{
    QSet<QString> texts;
    const QString folder = QStringLiteral(TAVRISOL_TRANSLATION_SOURCES "/") + QString::fromUtf8(ALanguage);
    for (const LanguageSource& source : ReadLanguageFolder(folder))
        for (const TranslationLine& line : source.Lines)
            texts.insert(Folded(ShownText(AKeys ? line.Key : line.Value)));
    return texts;
}

}  // namespace

TEST(GuideCaptions, EveryCaptionAGuideQuotesIsATextOfTheProgramInItsLanguage)
{
    const struct {
        const char* Guide;
        const char* Language;
        bool Keys;
    } guides[] = {{"Help.md", "English", true}, {"HelpRus.md", "Русский", false}};
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (const auto& guide : guides) {
        SCOPED_TRACE(guide.Guide);
        const QSet<QString> texts = ProgramTexts(guide.Language, guide.Keys);
        int captions = 0;
        for (auto match = bold.globalMatch(WithoutCode(ReadGuide(guide.Guide))); match.hasNext();) {
            for (const QString& step : match.next().captured(1).split(QStringLiteral(" > "))) {
                ++captions;
                EXPECT_TRUE(texts.contains(Folded(step))) << "\"" << step.simplified().toStdString() << "\"";
            }
        }
        // The guide quotes the program throughout.
        EXPECT_GT(captions, 60);
    }
}
