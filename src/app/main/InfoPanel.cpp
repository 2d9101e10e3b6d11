// The info panel.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "Finance.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>

#include <functional>

namespace {

// The columns of the info grid by their place in the model; the user may swap them on screen.
constexpr int scRate = 0;
constexpr int scValue = 1;
constexpr int RateStartWidth = 150;
constexpr int ValueStartWidth = 100;

// Calls back whenever the watched widget changes its size.
class TResizeWatcher : public QObject {
public:
    TResizeWatcher(QWidget* AWatched, std::function<void()> AOnResize)
        : QObject(AWatched), FOnResize(std::move(AOnResize))
    {
        AWatched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Resize)
            FOnResize();
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> FOnResize;
};

void SetCell(QTableWidget& AGrid, int ARow, int AColumn, const QString& AText)
{
    if (QTableWidgetItem* item = AGrid.item(ARow, AColumn))
        item->setText(AText);
    else
        AGrid.setItem(ARow, AColumn, new QTableWidgetItem(AText));
}

QString Heading(const TCluster& ACluster)
{
    if (!ACluster.Parameter)
        return ACluster.Name;
    return ACluster.Parameter->Name + QStringLiteral(" > ") + ACluster.Name;
}

// The width of the rate column that shows its cells from AFirstRow on whole, as the grid
// measures a column for its contents.
int LabelsWidth(const QTableWidget& AGrid, int AFirstRow)
{
    QStyleOptionViewItem option;
    option.initFrom(&AGrid);
    option.font = AGrid.font();
    const QAbstractItemDelegate* delegate = AGrid.itemDelegate();
    const int gridLine = AGrid.showGrid() ? 1 : 0;
    int width = 0;
    for (int row = AFirstRow; row < AGrid.rowCount(); ++row) {
        const QModelIndex index = AGrid.model()->index(row, scRate);
        width = std::max(width, delegate->sizeHint(option, index).width() + gridLine);
    }
    return width;
}

}  // namespace

void TForm1::SetupInfoPanel()
{
    QTableWidget* grid = FUi->sgInfo;
    SetUpGridRows(grid);
    grid->setRowCount(0);
    QHeaderView* columns = grid->horizontalHeader();
    columns->setSectionsMovable(true);
    columns->resizeSection(scRate, RateStartWidth);
    columns->resizeSection(scValue, ValueStartWidth);
    connect(columns, &QHeaderView::sectionResized, this, &TForm1::scRateResize);
    new TResizeWatcher(grid->viewport(), [this] { scRateResize(); });
}

void TForm1::FillInfo(TCluster* ACluster)
{
    QTableWidget& grid = *FUi->sgInfo;
    if (SelectedType() == stCluster) {
        const TCluster& selected = *SelectedCluster();
        const TCluster& cluster = ACluster ? *ACluster : selected;
        const TRatesArray& rates = FFin->RatesGrid().InfoPanel;
        grid.setRowCount(rates.Count() + 1);
        SetCell(grid, 0, scRate, Heading(selected));
        // The heading has no value: nothing of an earlier fill may stay beside it.
        SetCell(grid, 0, scValue, QString());
        int row = 0;
        for (const auto& rate : rates.Rates) {
            if (!rate->Valid)
                continue;
            ++row;
            SetCell(grid, row, scRate, rate->Name);
            SetCell(grid, row, scValue, cluster.RateValueAsStrByRate(*rate, false));
        }
        grid.setRowCount(row + 1);
        FInfoLabelsWidth = LabelsWidth(grid, 1);
    } else if (SelectedType() == stParameter) {
        const auto& properties = FSelectedObject.Parameter()->GetProperties();
        grid.setRowCount(int(properties.size()));
        for (std::size_t row = 0; row < properties.size(); ++row) {
            SetCell(grid, int(row), scRate, properties[row]->Name);
            SetCell(grid, int(row), scValue, properties[row]->Value);
        }
        FInfoLabelsWidth = LabelsWidth(grid, 0);
    }
    sgAnalysisApplyStyleLookup(&grid);
    // A statistic's name is never cut, in any language: the column widens to the longest, and
    // the panel, as far as the window leaves the chart its room, keeps room for values beside
    // it. A panel the user narrows afterwards stays so until longer names come.
    QHeaderView* columns = grid.horizontalHeader();
    if (columns->sectionSize(scRate) < FInfoLabelsWidth) {
        if (columns->visualIndex(scRate) == 0)
            columns->resizeSection(scRate, FInfoLabelsWidth);
        const int frame = 2 * grid.frameWidth() + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
        WidenPropertiesTo(FInfoLabelsWidth + ValueStartWidth + frame);
    }
    scRateResize();
}

// The column that stands second fills the rest of the grid's width; the rate column, swapped
// into second place, takes at least its labels' width.
void TForm1::scRateResize()
{
    QTableWidget* grid = FUi->sgInfo;
    QHeaderView* columns = grid->horizontalHeader();
    const int width = grid->viewport()->width();
    const int second = columns->visualIndex(scValue) == 1 ? scValue : scRate;
    const int first = second == scValue ? scRate : scValue;
    const int least = second == scRate ? std::max(columns->minimumSectionSize(), FInfoLabelsWidth)
                                       : columns->minimumSectionSize();
    columns->resizeSection(second, std::max(least, width - columns->sectionSize(first)));
}
