// The user guides as the build writes them, read back as a reader's PDF viewer copies or
// searches them (pdftotext of poppler-utils): every piece of code stands whole on one line,
// and no line is there twice where a page ends.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const struct {
    const char* Markdown;
    const char* Pdf;
} Guides[] = {{"Help.md", "Help.pdf"}, {"HelpRus.md", "HelpRus.pdf"}};

QString ReadMarkdown(const char* AName)
{
    QFile file(QStringLiteral(TAVRISOL_GUIDES "/") + QLatin1String(AName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName;
    return QString::fromUtf8(file.readAll());
}

// The text of each page of the PDF, line by line, blanks run together as a viewer copies them.
std::vector<QStringList> PdfPages(const char* AName)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                     QStringLiteral(TAVRISOL_HELP_PDFS "/") + QLatin1String(AName), QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed: " << pdftotext.errorString().toStdString();
    EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    std::vector<QStringList> pages;
    for (const QString& page : QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f')) {
        QStringList lines;
        for (const QString& line : page.split(u'\n')) {
            if (!line.simplified().isEmpty())
                lines << line.simplified();
        }
        if (!lines.isEmpty())
            pages.push_back(lines);
    }
    return pages;
}

// The guide's code: its inline spans and the lines of its code blocks.
QStringList CodeOf(const QString& AMarkdown)
{
    QStringList code;
    bool inBlock = false;
    static const QRegularExpression span(QStringLiteral("`([^`]+)`"));
    for (const QString& line : AMarkdown.split(u'\n')) {
        if (line.startsWith(QLatin1String("```"))) {
            inBlock = !inBlock;
        } else if (inBlock) {
            code << line.simplified();
        } else {
            for (auto match = span.globalMatch(line); match.hasNext();)
                code << match.next().captured(1).simplified();
        }
    }
    return code;
}

qsizetype Occurrences(const QStringList& ATexts, const QString& APart)
{
    qsizetype count = 0;
    for (const QString& text : ATexts)
        count += text.count(APart);
    return count;
}

}  // namespace

// A span of code broken at a blank or inside a word fails when copied ("tavrisol-pivot-table"
// on one line, "Sales.xlsx" on the next), and a search for it finds nothing: each stands on
// one line of the PDF, as often as the guide writes it.
TEST(GuidePdf, EveryPieceOfCodeStandsWholeOnOneLine)
{
    for (const auto& guide : Guides) {
        SCOPED_TRACE(guide.Pdf);
        const QStringList code = CodeOf(ReadMarkdown(guide.Markdown));
        ASSERT_GT(code.size(), 10);
        QStringList lines;
        for (const QStringList& page : PdfPages(guide.Pdf))
            lines += page;
        ASSERT_FALSE(lines.isEmpty());
        for (const QString& piece : code) {
            EXPECT_GE(Occurrences(lines, piece), Occurrences(code, piece)) << "\"" << piece.toStdString() << "\"";
        }
    }
}

// A line is drawn on its page only: not once more at the top of the next, where its page
// break cuts it off from sight but copying, searching and a screen reader still meet it.
TEST(GuidePdf, NoLineStandsTwiceWhereAPageEnds)
{
    for (const auto& guide : Guides) {
        SCOPED_TRACE(guide.Pdf);
        const std::vector<QStringList> pages = PdfPages(guide.Pdf);
        ASSERT_GT(pages.size(), 2u);
        for (size_t page = 1; page < pages.size(); ++page) {
            EXPECT_FALSE(pages[page].first() == pages[page - 1].last())
                << "page " << page + 1 << " begins with \"" << pages[page].first().toStdString() << "\"";
        }
    }
}
