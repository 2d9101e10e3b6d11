#include "FilterButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// Room the style keeps between the text and the button's edges.
constexpr int TextMargin = 8;

}  // namespace

QString TFilterButton::DisplayedText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, width() - 2 * TextMargin);
}

void TFilterButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = DisplayedText();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
