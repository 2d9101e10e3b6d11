// The user guides laid out as their PDFs are: no heading alone at the foot of a page, no line
// broken inside a word, and code (the connection strings above all) never broken at all, so
// that a copied string works.
#include "GuideLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QGlyphRun>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

QString ReadGuide(const char* AName)
{
    QFile source(QStringLiteral(TAVRISOL_GUIDES "/") + QLatin1String(AName));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << AName;
    return QString::fromUtf8(source.readAll());
}

// A guide laid out on the pages of a PDF written into memory.
class LaidOutGuide {
public:
    explicit LaidOutGuide(const QString& AMarkdown)
    {
        FPdf.open(QIODevice::WriteOnly);
        SetGuidePage(FWriter);
        FDocument = LayOutGuide(AMarkdown, FWriter);
    }

    const QTextDocument& Document() const { return *FDocument; }

private:
    QBuffer FPdf;
    QPdfWriter FWriter{&FPdf};
    std::unique_ptr<QTextDocument> FDocument;
};

const char* const Guides[] = {"Help.md", "HelpRus.md"};

// A line of running text may end after a blank, or after a hyphen or a dash, that is no code.
bool EndsWhereALineMayBreak(const QTextBlock& ABlock, int AEnd)
{
    const QChar last = ABlock.text()[AEnd - 1];
    const bool dash = last == u'-' || last == QChar(0x2013) || last == QChar(0x2014);
    return (last.isSpace() || dash) && !IsCodeAt(ABlock, AEnd - 1);
}

}  // namespace

// Whatever the text before it, a heading never ends a page: at the foot of one, it goes
// to the next with its text.
TEST(GuideLayout, AHeadingAnywhereOnAPageKeepsItsText)
{
    for (int lines = 30; lines <= 70; ++lines) {
        SCOPED_TRACE(lines);
        QString markdown;
        for (int line = 0; line < lines; ++line)
            markdown += QStringLiteral("Line %1.\n\n").arg(line);
        const LaidOutGuide guide(markdown + QStringLiteral("## Heading\n\nIts text."));
        const QTextBlock text = guide.Document().lastBlock();
        EXPECT_EQ(PageOf(guide.Document(), text.previous()), PageOf(guide.Document(), text));
    }
}

// The guides flow down their pages, each block of running text laid out below the one before
// it (none left out, none over another), each paragraph on one page, and every heading on the
// page of its text.
TEST(GuideLayout, EveryParagraphStandsOnOnePageAndEveryHeadingOnThePageOfItsText)
{
    for (const char* name : Guides) {
        SCOPED_TRACE(name);
        const LaidOutGuide guide(ReadGuide(name));
        const QTextDocument& document = guide.Document();
        ASSERT_GT(document.pageCount(), 1);
        qreal bottom = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QRectF place = document.documentLayout()->blockBoundingRect(block);
            if (document.frameAt(block.position()) == document.rootFrame()) {
                EXPECT_GE(place.top(), bottom) << block.text().toStdString();
                bottom = place.bottom();
                const int lastLine = std::max(block.layout()->lineCount() - 1, 0);
                EXPECT_EQ(PageOf(document, block, lastLine), PageOf(document, block)) << block.text().toStdString();
            }
            if (!block.text().isEmpty()) {
                EXPECT_GT(place.height(), 0) << block.text().toStdString();
            }
            if (block.blockFormat().headingLevel() > 0 && block.next().isValid()) {
                EXPECT_EQ(PageOf(document, block.next()), PageOf(document, block)) << block.text().toStdString();
            }
        }
    }
}

TEST(GuideLayout, NoLineBreaksInsideAWordAndCodeNeverBreaks)
{
    for (const char* name : Guides) {
        SCOPED_TRACE(name);
        const LaidOutGuide guide(ReadGuide(name));
        const qreal pageWidth = guide.Document().pageSize().width();
        int connectionStrings = 0;
        for (QTextBlock block = guide.Document().begin(); block.isValid(); block = block.next()) {
            guide.Document().documentLayout()->blockBoundingRect(block);
            const QTextLayout& lines = *block.layout();
            const QString text = block.text();
            if (IsCodeBlock(block)) {
                connectionStrings += text.startsWith(QLatin1String("Provider=")) ? 1 : 0;
                EXPECT_EQ(lines.lineCount(), 1) << text.toStdString();
                EXPECT_LE(lines.lineAt(0).naturalTextWidth(), pageWidth) << text.toStdString();
                continue;
            }
            for (int line = 0; line + 1 < lines.lineCount(); ++line) {
                const int end = lines.lineAt(line).textStart() + lines.lineAt(line).textLength();
                EXPECT_TRUE(EndsWhereALineMayBreak(block, end))
                    << "\"" << text.left(end).toStdString() << "\" | \"" << text.mid(end).toStdString() << "\"";
            }
        }
        EXPECT_EQ(connectionStrings, 2);
    }
}

// Wherever a line would end, inline code stands whole: a span that the line would cut, at a
// blank or inside a word, starts the next line with the text joined to it, and a span before
// it on the same line stays whole too.
TEST(GuideLayout, InlineCodeAnywhereOnALineStandsWhole)
{
    for (int words = 0; words < 40; ++words) {
        SCOPED_TRACE(words);
        const LaidOutGuide guide(QStringLiteral("word ").repeated(words)
                                 + QStringLiteral("`a b c` (`tavrisol-pivot-table Sales.xlsx`) `~/.config/Tavrisol/Pivot Table.conf`."));
        const QTextBlock block = guide.Document().begin();
        guide.Document().documentLayout()->blockBoundingRect(block);
        const QTextLayout& lines = *block.layout();
        for (int line = 0; line + 1 < lines.lineCount(); ++line) {
            const int end = lines.lineAt(line).textStart() + lines.lineAt(line).textLength();
            EXPECT_TRUE(EndsWhereALineMayBreak(block, end)) << "\"" << block.text().mid(end).toStdString() << "\"";
        }
    }
}

// A PDF viewer copies a ligature ("fi", "ti" drawn as one glyph) as nothing: the guides set
// every letter as a glyph of its own, so that copied words keep their letters.
TEST(GuideLayout, EveryLetterIsAGlyphOfItsOwn)
{
    const LaidOutGuide guide(ReadGuide(Guides[0]));
    const QString words = QStringLiteral("statistics fields office affluent");
    QTextLayout line(words, guide.Document().defaultFont(), guide.Document().documentLayout()->paintDevice());
    line.beginLayout();
    line.createLine();
    line.endLayout();
    qsizetype glyphs = 0;
    for (const QGlyphRun& run : line.glyphRuns())
        glyphs += run.glyphIndexes().size();
    EXPECT_EQ(glyphs, words.size());
}
