#include "GuideLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <utility>
#include <vector>

namespace {

const QString TextFamily = QStringLiteral("Lato");
constexpr int TextPointSize = 11;
// Small enough that the longest connection string of the guides stands on one line.
const QString CodeFamily = QStringLiteral("Liberation Mono");
constexpr qreal CodePointSize = 9;

// Code comes in the system's fixed font (Qt marks inline code as fixed pitch too).
bool IsCode(const QTextFragment& AFragment)
{
    const QTextCharFormat format = AFragment.charFormat();
    return format.fontFixedPitch() || QFontInfo(format.font()).fixedPitch();
}

// Tables in single thin lines with room in the cells; a table that runs onto the next page
// repeats its header row there.
void StyleTables(QTextDocument& AGuide)
{
    for (QTextFrame* frame : AGuide.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorderCollapse(true);
        format.setBorder(0.5);
        format.setBorderBrush(QColor(0x99, 0x99, 0x99));
        format.setCellPadding(4);
        format.setCellSpacing(0);
        format.setHeaderRowCount(1);
        table->setFormat(format);
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell header = table->cellAt(0, column);
            QTextCharFormat cell = header.format();
            cell.setBackground(QColor(0xE8, 0xEE, 0xF6));
            header.setFormat(cell);
        }
    }
}

// The guide sets code in a font of its own, and a code block's lines never break: a
// connection string copied from a broken line would fail.
void StyleCode(QTextDocument& AGuide)
{
    std::vector<std::pair<int, int>> spans;
    for (QTextBlock block = AGuide.begin(); block.isValid(); block = block.next()) {
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            if (IsCode(part.fragment()))
                spans.emplace_back(part.fragment().position(), part.fragment().length());
        }
        if (IsCodeBlock(block)) {
            QTextBlockFormat format = block.blockFormat();
            format.setNonBreakableLines(true);
            QTextCursor(block).setBlockFormat(format);
        }
    }
    QTextCharFormat code;
    code.setFontFamilies({CodeFamily});
    code.setFontPointSize(CodePointSize);
    for (const auto& [position, length] : spans) {
        QTextCursor cursor(&AGuide);
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(code);
    }
}

// The fragment of ABlock that holds the character at AIndex of its text.
QTextFragment FragmentAt(const QTextBlock& ABlock, int AIndex)
{
    for (auto part = ABlock.begin(); !part.atEnd(); ++part) {
        const QTextFragment fragment = part.fragment();
        const int start = fragment.position() - ABlock.position();
        if (start <= AIndex && AIndex < start + fragment.length())
            return fragment;
    }
    return {};
}

// Where line ALine of ABlock ends, the next begins, in the block's text.
int LineEnd(const QTextBlock& ABlock, int ALine)
{
    const QTextLine line = ABlock.layout()->lineAt(ALine);
    return line.textStart() + line.textLength();
}

// The code span of ABlock that a line ending at AEnd cuts, inside a word or at one of its
// blanks; an invalid fragment when the line ends outside code.
QTextFragment CodeCutAt(const QTextBlock& ABlock, int AEnd)
{
    const QTextFragment before = FragmentAt(ABlock, AEnd - 1);
    if (!before.isValid() || !IsCode(before) || FragmentAt(ABlock, AEnd).position() != before.position())
        return {};
    return before;
}

// The blank to break at, so that the first code span a line cuts starts the next line: the
// last blank of that line before the span, outside code (text joined to the span, such as
// "(", goes with it). -1 when no span is cut, or when a cut span cannot move (it starts its
// line already).
int BlankBeforeACutSpan(QTextDocument& AGuide)
{
    for (QTextBlock block = AGuide.begin(); block.isValid(); block = block.next()) {
        if (IsCodeBlock(block))
            continue;
        AGuide.documentLayout()->blockBoundingRect(block);
        const QString text = block.text();
        for (int line = 0; line + 1 < block.layout()->lineCount(); ++line) {
            const QTextFragment cut = CodeCutAt(block, LineEnd(block, line));
            if (!cut.isValid())
                continue;
            const int lineStart = block.layout()->lineAt(line).textStart();
            for (int at = cut.position() - block.position() - 1; at > lineStart; --at) {
                if (text[at] == u' ' && !IsCodeAt(block, at))
                    return block.position() + at;
            }
        }
    }
    return -1;
}

// Inline code never breaks: a path or a command copied from two lines would not work, nor
// would a search for it find it. A span that a line would cut starts the next line instead,
// the blank before it turned into a line break. One at a time, each on the guide laid out
// anew, since each moves the text after it.
void KeepCodeSpansWhole(QTextDocument& AGuide)
{
    for (int blank = BlankBeforeACutSpan(AGuide); blank >= 0; blank = BlankBeforeACutSpan(AGuide)) {
        QTextCursor cursor(&AGuide);
        cursor.setPosition(blank);
        cursor.setPosition(blank + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QString(QChar::LineSeparator));
        AGuide.markContentsDirty(0, AGuide.characterCount());
    }
}

// Whether the block's lines would stand on two pages, though it is shorter than one.
bool SplitByAPageBreak(const QTextDocument& AGuide, const QTextBlock& ABlock)
{
    const int lines = ABlock.layout()->lineCount();
    return lines > 1 && PageOf(AGuide, ABlock) != PageOf(AGuide, ABlock, lines - 1)
           && AGuide.documentLayout()->blockBoundingRect(ABlock).height() < AGuide.pageSize().height();
}

// Each paragraph stands on one page, and a heading on the page of the text after it: a
// paragraph that would run onto the next page starts it, with the headings right above it.
// Qt draws the last line of a block above a page once more on the page the block runs onto
// (out of sight beyond its top edge, but there for copying, searching and screen readers),
// so a paragraph split by a page break would read its line twice.
void KeepBlocksOnTheirPage(QTextDocument& AGuide)
{
    for (QTextBlock block = AGuide.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0)
            continue;
        QTextBlock first = block;
        while (first.previous().isValid() && first.previous().blockFormat().headingLevel() > 0)
            first = first.previous();
        const bool split = AGuide.frameAt(block.position()) == AGuide.rootFrame() && SplitByAPageBreak(AGuide, block);
        if ((!split && PageOf(AGuide, first) == PageOf(AGuide, block))
            || first.blockFormat().pageBreakPolicy().testFlag(QTextFormat::PageBreak_AlwaysBefore))
            continue;
        QTextBlockFormat format = first.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(first).setBlockFormat(format);
        AGuide.markContentsDirty(first.position(), AGuide.characterCount() - first.position());
    }
}

}  // namespace

void SetGuidePage(QPagedPaintDevice& ADevice)
{
    ADevice.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                      QPageLayout::Millimeter));
}

std::unique_ptr<QTextDocument> LayOutGuide(const QString& AMarkdown, QPagedPaintDevice& ADevice)
{
    auto guide = std::make_unique<QTextDocument>();
    guide->documentLayout()->setPaintDevice(&ADevice);
    // Without ligatures: a PDF viewer copies the letters of "fi" or "ti" set as one glyph as
    // nothing, so a copied word would lose them.
    QFont text(TextFamily, TextPointSize);
    text.setStyleStrategy(QFont::PreferNoShaping);
    guide->setDefaultFont(text);
    // A word longer than a line stands whole rather than broken at any letter.
    QTextOption option = guide->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    guide->setDefaultTextOption(option);
    guide->setMarkdown(AMarkdown);
    StyleTables(*guide);
    StyleCode(*guide);
    guide->setPageSize(QSizeF(ADevice.width(), ADevice.height()));
    KeepCodeSpansWhole(*guide);
    KeepBlocksOnTheirPage(*guide);
    return guide;
}

int PageOf(const QTextDocument& AGuide, const QTextBlock& ABlock, int ALine)
{
    const qreal top = AGuide.documentLayout()->blockBoundingRect(ABlock).top();
    const QTextLayout* lines = ABlock.layout();
    const qreal line = ALine < lines->lineCount() ? lines->lineAt(ALine).y() : 0;
    return int((top + line) / AGuide.pageSize().height());
}

void PrintGuide(QTextDocument& AGuide, QPagedPaintDevice& ADevice)
{
    QPainter painter(&ADevice);
    const QSizeF page = AGuide.pageSize();
    for (int number = 0; number < AGuide.pageCount(); ++number) {
        if (number > 0)
            ADevice.newPage();
        painter.save();
        painter.translate(0, -number * page.height());
        AGuide.drawContents(&painter, QRectF(QPointF(0, number * page.height()), page));
        painter.restore();
    }
}

bool IsCodeBlock(const QTextBlock& ABlock)
{
    if (ABlock.blockFormat().hasProperty(QTextFormat::BlockCodeFence))
        return true;
    if (ABlock.length() <= 1)
        return false;
    for (auto part = ABlock.begin(); !part.atEnd(); ++part) {
        if (!IsCode(part.fragment()))
            return false;
    }
    return true;
}

bool IsCodeAt(const QTextBlock& ABlock, int AIndex)
{
    const QTextFragment fragment = FragmentAt(ABlock, AIndex);
    return fragment.isValid() && IsCode(fragment);
}
