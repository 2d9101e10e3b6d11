#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetricsF>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

// One text as the style painted it: the whole text (a cell's text from its model, a header
// section's), what of it can be read in its place (Qt puts "…" where it elides a text too long
// for its place, and cuts a text it does not elide at its cell's edge: either reads here as
// the text elided) and what of it can be read in the part of that place that its view shows.
// A text is read whole where these are the text itself.
struct TPaintedText {
    // A cell's row and column, or -1 and a header's section.
    int Row;
    int Column;
    QString Text;
    QString InPlace;
    QString InView;
};

inline void PrintTo(const TPaintedText& AText, std::ostream* AStream)
{
    *AStream << AText.Row << "," << AText.Column << " \"" << AText.Text.toStdString() << "\" painted as \""
             << AText.InPlace.toStdString() << "\", in view \"" << AText.InView.toStdString() << '"';
}

// Records the texts of item views' cells and of header sections as they are painted: it
// stands in for the style of the widgets it is given (with the same look, the style being the
// application's own kind) until it goes, and works out each text the way Qt's common style
// lays it out (a cell's text within the item's text rectangle less the focus-frame margins;
// a header's text as the style elides it).
class TPaintedTexts : public QProxyStyle {
public:
    explicit TPaintedTexts(std::initializer_list<QWidget*> AWidgets)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
        for (QWidget* widget : AWidgets) {
            FWidgets.push_back({widget, widget->testAttribute(Qt::WA_SetStyle) ? widget->style() : nullptr});
            widget->setStyle(this);
        }
    }

    ~TPaintedTexts() override
    {
        for (const auto& [widget, style] : FWidgets)
            if (widget)
                widget->setStyle(style);
    }

    // Paints AWidget (with its children) anew and answers the texts painted.
    std::vector<TPaintedText> Paint(QWidget* AWidget)
    {
        FTexts.clear();
        AWidget->grab();
        return FTexts;
    }

    void drawControl(ControlElement AElement, const QStyleOption* AOption, QPainter* APainter,
                     const QWidget* AWidget) const override
    {
        if (AElement == CE_ItemViewItem)
            if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(AOption))
                if (item->features & QStyleOptionViewItem::HasDisplay)
                    RecordCell(*item, AWidget);
        // The style hands a header's label, elided, to drawItemText.
        if (AElement == CE_HeaderLabel)
            if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(AOption))
                FHeader = {*header, AWidget};
        QProxyStyle::drawControl(AElement, AOption, APainter, AWidget);
        FHeader.reset();
    }

    void drawItemText(QPainter* APainter, const QRect& ARect, int AFlags, const QPalette& APalette, bool AEnabled,
                      const QString& AText, QPalette::ColorRole ARole) const override
    {
        if (FHeader)
            FTexts.push_back({-1, FHeader->first.section, FHeader->first.text, AText,
                              Readable(AText, QFontMetricsF(APainter->font()), ARect, FHeader->second)});
        QProxyStyle::drawItemText(APainter, ARect, AFlags, APalette, AEnabled, AText, ARole);
    }

private:
    void RecordCell(const QStyleOptionViewItem& AItem, const QWidget* AWidget) const
    {
        const int margin = proxy()->pixelMetric(PM_FocusFrameHMargin, nullptr, AWidget) + 1;
        const QRect place = proxy()->subElementRect(SE_ItemViewItemText, &AItem, AWidget).adjusted(margin, 0, -margin, 0);
        const QFontMetricsF metrics(AItem.font);
        const Qt::TextElideMode mode = AItem.textElideMode == Qt::ElideNone ? Qt::ElideRight : AItem.textElideMode;
        FTexts.push_back({AItem.index.row(), AItem.index.column(), AItem.text,
                          metrics.elidedText(AItem.text, mode, place.width()), Readable(AItem.text, metrics, place, AWidget)});
    }

    // What of AText can be read in the part of ARect that AWidget shows: cells and sections
    // are painted on the viewport of their view.
    static QString Readable(const QString& AText, const QFontMetricsF& AMetrics, const QRect& ARect,
                            const QWidget* AWidget)
    {
        QRect shown = AWidget ? AWidget->rect() : ARect;
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(AWidget))
            shown = area->viewport()->rect();
        const QRect visible = shown & ARect;
        return visible.isEmpty() ? QString() : AMetrics.elidedText(AText, Qt::ElideRight, visible.width());
    }

    std::vector<std::pair<QPointer<QWidget>, QStyle*>> FWidgets;
    mutable std::vector<TPaintedText> FTexts;
    mutable std::optional<std::pair<QStyleOptionHeader, const QWidget*>> FHeader;
};
