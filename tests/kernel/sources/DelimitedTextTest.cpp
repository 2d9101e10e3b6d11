#include "DelimitedText.h"
#include "ErrorMessage.h"
#include "StringTable.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

#include <ostream>
#include <random>

namespace {

using Rows = std::vector<QStringList>;

struct FileCase {
    const char* Name;
    QByteArray Bytes;
    Rows Expected;
    QByteArray Legacy = "windows-1252";
};

std::ostream& operator<<(std::ostream& AStream, const FileCase& ACase)
{
    return AStream << ACase.Name;
}

QByteArray Utf16(const QString& AText, bool ALittleEndian)
{
    QByteArray bytes = ALittleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : AText) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes += ALittleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

const FileCase Cases[] = {
    // One delimiter per file, chosen from line 0.
    {"TabBeforeSemicolon", "a\tb;c\n1\t2;3\n", {{"a", "b;c"}, {"1", "2;3"}}},
    {"SemicolonBeforeComma", "a;b,c\n1;2,3", {{"a", "b,c"}, {"1", "2,3"}}},
    {"CommaBeforeBlank", "a b,c\n1 2,3", {{"a b", "c"}, {"1 2", "3"}}},
    {"BlankAlone", "Region Amount\nNorth 5", {{"Region", "Amount"}, {"North", "5"}}},
    {"NoneOfTheFourReadsWithSemicolon", "Header\nx;y\nz", {{"Header"}, {"x"}, {"z"}}},
    {"QuotedSemicolonCountsForDetection", "\"a;b\",c\n1,2", {{"a;b", ",c"}, {"1,2", ""}}},
    // Width of line 0.
    {"LongerLinesCutShorterFilled", "A;B\n1;2;3\n4\n", {{"A", "B"}, {"1", "2"}, {"4", ""}}},
    {"HeaderEndingInDelimiter", "A;B;\n1;2;3", {{"A", "B", ""}, {"1", "2", "3"}}},
    {"EmptyLastFieldBeforeTheLineEnd", "Region;Note\r\nNorth;\r\nSouth;x\r\n",
     {{"Region", "Note"}, {"North", ""}, {"South", "x"}}},
    // Skipped lines.
    {"LeadingDelimiterSkippedLeadingBlankKept", "A;B\n;x\n y;z\n", {{"A", "B"}, {" y", "z"}}},
    {"EmptyLinesSkippedBlankLineKept", "A;B\n\n1;2\n   \n\n", {{"A", "B"}, {"1", "2"}, {"   ", ""}}},
    {"DelimitersOnlySkipped", "A;B\n;;\n1;2", {{"A", "B"}, {"1", "2"}}},
    {"QuotedEmptyFirstFieldSkipped", "A;B\n\"\";x\n1;2", {{"A", "B"}, {"1", "2"}}},
    {"EmptyLineZeroGivesNoColumns", "\nA;B\n1;2\n", {{}, {}}},
    {"SkippedLineZeroKeepsItsWidth", ";A;B\nX;Y;Z;W\n1;2;3", {{"X", "Y", "Z"}, {"1", "2", "3"}}},
    // Quotes and the strict delimiter.
    {"DoubledQuoteAndUnclosedQuote", "A;B;C\n\"x\"\"y\";\"open;rest\n",
     {{"A", "B", "C"}, {"x\"y", "open;rest", ""}}},
    {"TextAfterClosingQuoteIsAField", "A;B;C\n\"q\"tail;2;3\n", {{"A", "B", "C"}, {"q", "tail", "2"}}},
    {"QuoteInsideUnquotedFieldIsText", "A;B\nab\"c;d\"", {{"A", "B"}, {"ab\"c", "d\""}}},
    {"NothingTrimmed", "A ; B\n 1 ;\t2 ", {{"A ", " B"}, {" 1 ", "\t2 "}}},
    // Line ends.
    {"CrLfLfAndCr", "A;B\r\n1;2\r3;4\n5;6\r\n", {{"A", "B"}, {"1", "2"}, {"3", "4"}, {"5", "6"}}},
    {"QuotedFieldDoesNotSpanLines", "A;B\n\"x\ny\";2", {{"A", "B"}, {"x", ""}, {"y\"", "2"}}},
    // Sizes.
    {"EmptyFile", "", {}},
    {"HeaderOnly", "A;B\r\n", {{"A", "B"}}},
    // Encodings.
    {"Utf8WithMark", "\xEF\xBB\xBF" "Stadt;Menge\nK\xC3\xB6ln;1", {{"Stadt", "Menge"}, {"Köln", "1"}}},
    {"Utf16LittleEndian", Utf16(QStringLiteral("Город;Сумма\r\nКиев;5"), true), {{"Город", "Сумма"}, {"Киев", "5"}}},
    {"Utf16BigEndian", Utf16(QStringLiteral("Город;Сумма\nКиев;5"), false), {{"Город", "Сумма"}, {"Киев", "5"}}},
    {"ValidUtf8WithoutMark", "City;Sum\nS\xC3\xA3o Paulo;1", {{"City", "Sum"}, {"São Paulo", "1"}}},
    {"Windows1252WithoutMark", "City;Sum\nK\xF6ln \x80;1", {{"City", "Sum"}, {"Köln €", "1"}}},
    // A lead byte of UTF-8 as the very last byte is no UTF-8 either.
    {"Windows1252LastByteWithoutLineEnd", "City;Sum\nX;Caf\xE9", {{"City", "Sum"}, {"X", "Café"}}},
    {"Windows1252OnlyLineWithoutLineEnd", "Caf\xE9", {{"Café"}}},
    {"Utf8WithMarkCutCharacterAtTheEnd", "\xEF\xBB\xBF" "A;B\nx;y\xC3", {{"A", "B"}, {"x", "y\xEF\xBF\xBD"}}},
    // Without a mark, UTF-8 when its valid sequences clearly dominate (at least two for each
    // invalid byte; a stray byte reads U+FFFD), else the legacy code page.
    {"StrayLegacyByteInUtf8", "Z\xC3\xBCrich;Sum\nK\xC3\xB6ln;1\nCaf\xE9;2",
     {{"Zürich", "Sum"}, {"Köln", "1"}, {"Caf\xEF\xBF\xBD", "2"}}},
    {"LegacyWithAnAccidentalUtf8Pair", "\xC3\xA9t\xE9;\xE0 la\nGr\xFC\xDF;1",
     {{"Ã©té", "à la"}, {"Grüß", "1"}}},
    {"AsManyInvalidBytesAsValidSequencesIsLegacy", "Z\xC3\xBCrich;Sum\nCaf\xE9;2",
     {{"ZÃ¼rich", "Sum"}, {"Café", "2"}}},
    {"TruncatedAndOverlongSequencesAreInvalid", "A;B\n\xE2\x82;\xC0\xAF\n\xED\xA0\x80;\xF4\x90\x80\x80\n",
     {{"A", "B"}, {"â\xE2\x80\x9A", "À¯"}, {"í\xC2\xA0€", "ô\xC2\x90€€"}}},
    {"LegacyPageOfTheLocale", "\xC3\xEE\xF0\xEE\xE4;1\n\xCC\xEE\xF1\xEA\xE2\xE0;2", {{"Город", "1"}, {"Москва", "2"}},
     "windows-1251"},
    // Only the mark at the very start is taken away; U+FEFF elsewhere is text.
    // (The expected texts are UTF-16 literals: a QString made from UTF-8 bytes drops a leading
    // U+FEFF.)
    {"MarkCharacterInsideTheTextKept", "\xEF\xBB\xBF\xEF\xBB\xBF" "A;B\n\xEF\xBB\xBFx;1\n\xEF\xBB\xBFx;2\n",
     {{QStringLiteral("\uFEFFA"), "B"}, {QStringLiteral("\uFEFFx"), "1"}, {QStringLiteral("\uFEFFx"), "2"}}},
    {"MarkCharacterStartingALineOfAnUnmarkedFile", "A;B\n\xEF\xBB\xBFx;1\n", {{"A", "B"}, {QStringLiteral("\uFEFFx"), "1"}}},
    {"MarkCharacterAfterTheUtf16Mark", Utf16(QStringLiteral("\uFEFFA;B\n\uFEFFx;1"), true),
     {{QStringLiteral("\uFEFFA"), "B"}, {QStringLiteral("\uFEFFx"), "1"}}},
    {"MarkCharacterStartingAField", "A;B\n1;\xEF\xBB\xBFy\n", {{"A", "B"}, {"1", QStringLiteral("\uFEFFy")}}},
};

class DelimitedTextFile : public testing::TestWithParam<FileCase> {};

TEST_P(DelimitedTextFile, ReadsRowsAndCells)
{
    const FileCase& c = GetParam();
    TextFiles files;
    TStringTable table;
    table.Reset({"stale"}, 1, 0);
    table.SetCell(table.AppendRow(), 0, u"stale row");
    ReadDelimitedTextFile(files.Write("data.csv", c.Bytes), u';', u'"', c.Legacy, FormatSettings(), table);
    EXPECT_EQ(TableRows(table), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, DelimitedTextFile, testing::ValuesIn(Cases),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(DetectDelimiter, TakesTheFirstOfTabSemicolonCommaBlank)
{
    EXPECT_EQ(DetectDelimiter(u"a,b;c\td"), u'\t');
    EXPECT_EQ(DetectDelimiter(u"a,b;c d"), u';');
    EXPECT_EQ(DetectDelimiter(u"a b,c"), u',');
    EXPECT_EQ(DetectDelimiter(u"a b"), u' ');
    EXPECT_EQ(DetectDelimiter(u"abc"), u';');
    EXPECT_EQ(DetectDelimiter(u""), u';');
}

TEST(DelimitedTextReader, AGivenDelimiterOtherThanSemicolonIsUsedAsIs)
{
    TextFiles files;
    TStringTable table;
    ReadDelimitedTextFile(files.Write("pipe.txt", "A|B;C\n1|2;3"), u'|', u'"', "windows-1252", FormatSettings(), table);
    EXPECT_EQ(TableRows(table), (Rows{{"A", "B;C"}, {"1", "2;3"}}));
}

TEST(DelimitedTextReader, AFileThatCannotBeReadNamesTheFile)
{
    TextFiles files;
    TStringTable table;
    const QString missing = files.Path("Missing Sales.csv");
    try {
        ReadDelimitedTextFile(missing, u';', u'"', "windows-1252", FormatSettings(), table);
        FAIL() << "no error";
    } catch (const TextFileError& e) {
        EXPECT_TRUE(UserErrorMessage(e).startsWith("The file \"" + missing + "\" cannot be opened.\nDetails: "))
            << e.what();
    }
    // A path of twenty million characters is shown cut to a readable length.
    try {
        ReadDelimitedTextFile(QString(20'000'000, u'x') + ".csv", u';', u'"', "windows-1252", FormatSettings(), table);
        FAIL() << "no error";
    } catch (const TextFileError& e) {
        EXPECT_LT(qstrlen(e.what()), 300u);
        const QString message = UserErrorMessage(e);
        EXPECT_LT(message.size(), 300);
        EXPECT_TRUE(message.contains(QStringLiteral("xxx\u2026xxx"))) << e.what();
        EXPECT_TRUE(message.contains(QStringLiteral("xxx.csv\" cannot be opened."))) << e.what();
    }
}

// Files large enough to be read in parts: no line is cut, texts are pooled once, one code
// page holds for the whole file.
TEST(DelimitedTextReader, LargeFilesKeepEveryLineAndOneEncoding)
{
    TextFiles files;
    QByteArray bytes = "Key;Value\r\n";
    const int lines = 350000;
    for (int i = 0; i < lines; ++i)
        bytes += "K\xC3\xB6" + QByteArray::number(i % 97) + ";v" + QByteArray::number(i) + "\r\n";
    TStringTable table;
    ReadDelimitedTextFile(files.Write("large.csv", bytes), u';', u'"', "windows-1252", FormatSettings(), table);
    ASSERT_EQ(table.RowCount(), lines + 1);
    EXPECT_EQ(table.Cell(lines, 1), QStringLiteral("v%1").arg(lines - 1));
    EXPECT_EQ(table.Cell(1, 0), QStringLiteral("Kö0"));
    EXPECT_EQ(table.CellId(1, 0), table.CellId(98, 0));
    EXPECT_EQ(table.PoolSize(), 1 + 97 + lines) << "each text once, however the file was divided";
    // The filled table still finds its texts.
    EXPECT_EQ(table.Intern(QStringLiteral("Kö5")), table.CellId(6, 0));
    EXPECT_EQ(table.Intern(QStringLiteral("new")), TStringTable::TTextId(1 + 97 + lines));

    // A stray byte that is not UTF-8 near the end reads U+FFFD; the file stays UTF-8.
    bytes += "Z\xF6;end\r\n";
    ReadDelimitedTextFile(files.Write("large-stray.csv", bytes), u';', u'"', "windows-1252", FormatSettings(), table);
    ASSERT_EQ(table.RowCount(), lines + 2);
    EXPECT_EQ(table.Cell(1, 0), QStringLiteral("Kö0"));
    EXPECT_EQ(table.Cell(lines + 1, 0), QStringLiteral("Z\uFFFD"));

    // Mostly bytes that are not UTF-8: the whole file is Windows-1252.
    for (int i = 0; i < lines; ++i)
        bytes += "\xC4" + QByteArray::number(i) + ";\xE9\xE8\r\n";
    ReadDelimitedTextFile(files.Write("large-ansi.csv", bytes), u';', u'"', "windows-1252", FormatSettings(), table);
    ASSERT_EQ(table.RowCount(), 2 * lines + 2);
    EXPECT_EQ(table.Cell(1, 0), QStringLiteral("KÃ¶0"));
    EXPECT_EQ(table.Cell(2 * lines + 1, 1), QStringLiteral("éè"));
}

// Fields are decoded one by one, straight from the file's bytes: with invalid and cut UTF-8
// sequences next to the delimiters, every cell must read as the same field of its decoded line.
TEST(DelimitedTextReader, FieldsReadAsTheFieldsOfTheirDecodedLines)
{
    const std::vector<QByteArray> pieces = {"a", "Z", ";", ";", " ", "\xC3\xB6", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                            "\xC3", "\xE2\x82", "\xF0\x9F", "\x80", "\xBF", "\xFF", "\xC0\xAF",
                                            "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xEF\xBB\xBF"};
    std::mt19937 random(20260630);
    QByteArray bytes = "\xEF\xBB\xBF";  // marked UTF-8: invalid bytes read U+FFFD
    std::vector<QByteArray> lines{"A;B;C;D"};
    bytes += lines.front() + "\n";
    for (int line = 1; line < 3000; ++line) {
        QByteArray text = "k" + QByteArray::number(line % 7);
        const int count = int(random() % 12);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        lines.push_back(text);
        bytes += text + (line % 3 ? "\n" : "\r\n");
    }
    TextFiles files;
    TStringTable table;
    ReadDelimitedTextFile(files.Write("mixed.csv", bytes), u';', u'"', "windows-1252", FormatSettings(), table);

    std::vector<QStringList> expected;
    const int width = int(lines.front().count(';')) + 1;
    for (const QByteArray& line : lines) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QStringList fields = QString(decoder.decode(line)).split(u';');
        while (fields.size() < width)
            fields << QString();
        expected.push_back(fields.mid(0, width));
    }
    const std::vector<QStringList> rows = TableRows(table);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i], expected[i]) << i << ": " << lines[i].toHex(' ').toStdString();
}

}  // namespace
