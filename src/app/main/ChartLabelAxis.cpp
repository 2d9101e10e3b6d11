/*
 * Places the bottom-axis labels of the line charts at their own positions and picks, among
 * candidate label sets, the densest one that fits. SetLabels and SetLabelsSeparation store the
 * range, sets and separation, then call Fit. Fit takes the first set that Fits accepts, or else
 * the last one. Show rebuilds the category labels from that set. FShownSet records the set on
 * show, so Fit rebuilds only when its choice changes. UniqueLabels pads repeated texts with
 * zero-width spaces so each category label differs, and VisibleLabel strips them again.
 */
#include "ChartLabelAxis.h"

#include <QFontMetricsF>
#include <QSet>
#include <QtMath>

#include <cmath>
#include <cstdint>

namespace {

const QChar UniqueMark(0x200B);  // zero-width space

}  // namespace

QStringList UniqueLabels(const QStringList& ALabels)
{
    QStringList labels;
    QSet<QString> seen;
    for (QString label : ALabels) {
        while (seen.contains(label))
            label += UniqueMark;
        seen.insert(label);
        labels << label;
    }
    return labels;
}

QString VisibleLabel(QString ALabel)
{
    return ALabel.remove(UniqueMark);
}

TLabelAxis::TLabelAxis(QObject* AParent) : QCategoryAxis(AParent)
{
    setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
}

void TLabelAxis::SetLabels(double AMin, double AMax, std::vector<TAxisLabelSet> ASets)
{
    FMin = AMin;
    // An empty or reversed range widens to one unit, so the scale in Fits never divides by zero.
    FMax = AMax > AMin ? AMax : AMin + 1;
    FSets = std::move(ASets);
    std::erase_if(FSets, [](const TAxisLabelSet& ASet) { return ASet.empty(); });
    // Resetting the shown set makes Fit call Show even when it picks the same index as before.
    FShownSet = SIZE_MAX;
    setRange(FMin, FMax);
    Fit(FPlotWidth);
}

void TLabelAxis::ClearLabels()
{
    SetLabels(0, 1, {});
}

void TLabelAxis::SetLabelsSeparation(int APercent)
{
    if (FSeparation == APercent)
        return;
    FSeparation = APercent;
    FShownSet = SIZE_MAX;
    Fit(FPlotWidth);
}

void TLabelAxis::Fit(qreal APlotWidth)
{
    FPlotWidth = APlotWidth;
    // When no set fits, the last and sparsest set is shown; with no sets, SIZE_MAX makes Show
    // clear the labels.
    std::size_t chosen = FSets.empty() ? SIZE_MAX : FSets.size() - 1;
    for (std::size_t i = 0; i < FSets.size(); ++i) {
        if (Fits(FSets[i], APlotWidth)) {
            chosen = i;
            break;
        }
    }
    if (chosen != FShownSet || (chosen == SIZE_MAX && count() > 0))
        Show(chosen);
}

bool TLabelAxis::Fits(const TAxisLabelSet& ASet, qreal APlotWidth) const
{
    if (FSeparation <= 0)
        return true;
    if (APlotWidth <= 0)
        return false;
    const QFontMetricsF metrics(labelsFont());
    const qreal angle = qDegreesToRadians(qreal(labelsAngle()));
    const auto extent = [&](const QString& AText) {
        return metrics.horizontalAdvance(AText) * std::abs(std::cos(angle))
               + metrics.height() * std::abs(std::sin(angle));
    };
    const qreal scale = APlotWidth / (FMax - FMin);
    const qreal spacing = 1 + FSeparation / 100.0;
    for (std::size_t i = 1; i < ASet.size(); ++i) {
        const qreal distance = (ASet[i].Position - ASet[i - 1].Position) * scale;
        // Neighbouring labels must be at least the mean of their extents times one plus the
        // separation apart: with 10%, labels 40 and 60 px wide need 55 px.
        if (distance < (extent(ASet[i - 1].Text) + extent(ASet[i].Text)) / 2 * spacing)
            return false;
    }
    return true;
}

void TLabelAxis::Show(std::size_t ASetIndex)
{
    FShownSet = ASetIndex;
    FShownLabels.clear();
    for (const QString& label : categoriesLabels())
        remove(label);
    setStartValue(FMin);
    if (ASetIndex < FSets.size()) {
        const TAxisLabelSet& set = FSets[ASetIndex];
        QStringList texts;
        for (const TAxisLabel& label : set)
            texts << label.Text;
        FShownLabels = texts;
        texts = UniqueLabels(texts);
        for (std::size_t i = 0; i < set.size(); ++i)
            append(texts[qsizetype(i)], set[i].Position);
    }
    setRange(FMin, FMax);
}

