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

// The code span of ABlock that a line break at AEnd would cut inside a word (a path broken
// after its "/", a name after its "-"); an invalid fragment when the break is fine.
QTextFragment CodeCutAt(const QTextBlock& ABlock, int AEnd)
{
    if (ABlock.text()[AEnd - 1].isSpace() || !IsCodeAt(ABlock, AEnd - 1) || !IsCodeAt(ABlock, AEnd))
        return {};
    return FragmentAt(ABlock, AEnd - 1);
}

// The blank before the first code span that a line break cuts inside a word; -1 when none is.
int BlankBeforeACutSpan(QTextDocument& AGuide)
{
    for (QTextBlock block = AGuide.begin(); block.isValid(); block = block.next()) {
        if (IsCodeBlock(block))
            continue;
        AGuide.documentLayout()->blockBoundingRect(block);
        for (int line = 0; line + 1 < block.layout()->lineCount(); ++line) {
            const QTextFragment cut = CodeCutAt(block, LineEnd(block, line));
            const int before = cut.position() - 1;
            if (cut.isValid() && before >= block.position() && AGuide.characterAt(before).isSpace())
                return before;
        }
    }
    return -1;
}

// Inline code is never cut inside a word: a span that a line would break there starts the
// next line instead, the blank before it turned into a line break. One at a time, each on
// the guide laid out anew, since each moves the text after it.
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

// A heading at the foot of a page, its text on the next, moves to the next page with it.
void KeepHeadingsWithTheirText(QTextDocument& AGuide)
{
    for (QTextBlock block = AGuide.begin(); block.isValid(); block = block.next()) {
        const QTextBlock next = block.next();
        if (block.blockFormat().headingLevel() == 0 || !next.isValid()
            || PageOf(AGuide, next) == PageOf(AGuide, block))
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
        AGuide.markContentsDirty(block.position(), AGuide.characterCount() - block.position());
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
    KeepHeadingsWithTheirText(*guide);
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
