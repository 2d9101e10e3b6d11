#pragma once

#include <QCategoryAxis>
#include <QString>

#include <vector>

// One label of the bottom axis at its place on the axis.
struct TAxisLabel {
    double Position = 0;
    QString Text;
};
using TAxisLabelSet = std::vector<TAxisLabel>;

// The bottom axis of the line charts: labels exactly at the places they name (a date at its
// bar, a point's label at its point), unlike evenly spaced ticks, which put a month's label
// beside another month's bar. The caller offers candidate sets of labels, densest first; the
// axis shows the densest set whose labels keep apart by the labels' separation (a share of
// their size, in percent; 0 shows the densest set whatever overlaps), and chooses again
// whenever the plot changes width.
class TLabelAxis : public QCategoryAxis {
    Q_OBJECT

public:
    explicit TLabelAxis(QObject* AParent = nullptr);

    void SetLabels(double AMin, double AMax, std::vector<TAxisLabelSet> ASets);
    void ClearLabels();
    int LabelsSeparation() const { return FSeparation; }
    void SetLabelsSeparation(int APercent);
    // Shows the densest set that fits a plot of this width.
    void Fit(qreal APlotWidth);
    // The texts shown, in axis order.
    const QStringList& ShownLabels() const { return FShownLabels; }

private:
    bool Fits(const TAxisLabelSet& ASet, qreal APlotWidth) const;
    void Show(std::size_t ASetIndex);

    double FMin = 0;
    double FMax = 1;
    std::vector<TAxisLabelSet> FSets;
    int FSeparation = 10;
    std::size_t FShownSet = SIZE_MAX;
    qreal FPlotWidth = 0;
    QStringList FShownLabels;
};

// Texts made unique by invisible marks, for axes whose labels must differ (two clusters whose
// names share their first 29 characters still get one category each).
QStringList UniqueLabels(const QStringList& ALabels);
// A text without the marks UniqueLabels added.
QString VisibleLabel(QString ALabel);
