// How each language sets its texts, as a reader of the language expects: one kind of quotation
// marks, every quotation closed; the space French puts before ":", ";", "?" and "!", and none
// elsewhere; Russian counts that no noun has to agree with. The language files' sources are
// read as the user reads their texts.
#include "ShownTranslations.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::string Shown(const TTranslation& ATranslation)
{
    return ATranslation.Where.toStdString() + " \"" + ATranslation.Text.toStdString() + "\"";
}

const char* const Languages[] = {"English", "Русский", "Français", "Deutsch", "Italiano", "Español"};

}  // namespace

// Every language quotes with the straight marks: the program itself puts them around file
// names and around a cell that does not convert, whatever the language, so that a message
// quoting a caption and one quoting a file read alike.
TEST(Typography, EachLanguageQuotesWithOneKindOfMarksAndClosesEveryQuotation)
{
    const struct {
        const char* Language;
        QChar Open;
        QChar Close;
    } kinds[] = {{"English", u'"', u'"'},  {"Русский", u'"', u'"'},  {"Français", u'"', u'"'},
                 {"Deutsch", u'"', u'"'},  {"Italiano", u'"', u'"'}, {"Español", u'"', u'"'}};
    // Every quotation mark of these languages, single and double (the apostrophe ’ aside).
    static const QString marks = QStringLiteral("\"«»„“”‚‘‹›");
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Language);
        int quotations = 0;
        for (const TTranslation& translation : Translations(kind.Language)) {
            bool open = false;
            for (const QChar c : translation.Text) {
                if (!marks.contains(c))
                    continue;
                EXPECT_EQ(c, open ? kind.Close : kind.Open) << Shown(translation);
                quotations += open ? 1 : 0;
                open = !open;
            }
            EXPECT_FALSE(open) << "a quotation left open: " << Shown(translation);
        }
        // The messages quote names and captions: a language without quotations lost them.
        EXPECT_GT(quotations, 10);
    }
}

// French sets a no-break space (U+00A0) before the marks of two parts, so that a line never
// begins with one; the other languages set the mark right after its word.
TEST(Typography, FrenchSetsANoBreakSpaceBeforeColonsSemicolonsAndQuestionMarks)
{
    static const QRegularExpression mark(QStringLiteral("[:;?!]"));
    for (const char* language : Languages) {
        SCOPED_TRACE(language);
        const QString before = language == std::string("Français") ? QStringLiteral("\u00A0") : QString();
        int marks = 0;
        for (const TTranslation& translation : Translations(language)) {
            const QString& text = translation.Text;
            for (auto match = mark.globalMatch(text); match.hasNext();) {
                const qsizetype at = match.next().capturedStart();
                // An address's "://" is no punctuation.
                if (text.mid(at, 3) == QLatin1String("://"))
                    continue;
                ++marks;
                const qsizetype start = at - before.size();
                const bool spaced = start >= 0 && text.mid(start, before.size()) == before
                                    && (start == 0 || !text[start - 1].isSpace());
                EXPECT_TRUE(spaced) << "\"" << text.mid(std::max<qsizetype>(at - 10, 0), 11).toStdString()
                                    << "\" in " << Shown(translation);
            }
        }
        EXPECT_GT(marks, 20);
    }
}

// A Russian noun after a number takes one of three forms by the number's last digits ("1
// строка", "3 строки", "16 384 строк"): a count the program fills in stands where no noun
// follows it ("строк: %1"), so that the text is right for every number.
TEST(Typography, RussianCountsStandWhereNoNounHasToAgreeWithThem)
{
    // A place the English text counts with: "%1 rows", "%2 columns", "%1 more".
    static const QRegularExpression counted(QStringLiteral("%([1-9]) (?:rows|columns|records|cells|values|more)\\b"));
    int counts = 0;
    for (const TTranslation& translation : Translations("Русский")) {
        for (auto match = counted.globalMatch(translation.English); match.hasNext();) {
            ++counts;
            const QRegularExpression nounAfter(QStringLiteral("%%1\\s+[а-яё]").arg(match.next().captured(1)));
            EXPECT_FALSE(nounAfter.match(translation.Text).hasMatch()) << Shown(translation);
        }
    }
    EXPECT_GE(counts, 4);
}
