/*
 * Keeps the filter text whole in FLiteralText and shows a shortened copy of it. SetLiteralText
 * stores the text and sets the button's label, while paintEvent draws the tool button with the
 * text elided to the button's current width.
 */
#include "FilterButton.h"

#include "LiteralText.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// Room the style keeps between the text and the button's edges.
constexpr int TextMargin = 8;

}  // namespace

void TFilterButton::SetLiteralText(const QString& AText)
{
    FLiteralText = AText;
    setText(MnemonicLiteral(AText));
}

QString TFilterButton::DisplayedText() const
{
    // The text is elided to the width minus 8 pixels at each side, so a 160-pixel button leaves it
    // 144.
    return fontMetrics().elidedText(FLiteralText, Qt::ElideRight, width() - 2 * TextMargin);
}

void TFilterButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = MnemonicLiteral(DisplayedText());
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
