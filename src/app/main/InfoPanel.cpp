// The info panel.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "Finance.h"

#include <QEvent>
#include <QHeaderView>
#include <QSplitter>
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

// The width of a column that shows its cells from AFirstRow on whole, as the grid measures a
// column for its contents.
int ContentsWidth(const QTableWidget& AGrid, int AColumn, int AFirstRow)
{
    QStyleOptionViewItem option;
    option.initFrom(&AGrid);
    option.font = AGrid.font();
    const QAbstractItemDelegate* delegate = AGrid.itemDelegate();
    const int gridLine = AGrid.showGrid() ? 1 : 0;
    int width = 0;
    for (int row = AFirstRow; row < AGrid.rowCount(); ++row) {
        const QModelIndex index = AGrid.model()->index(row, AColumn);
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
        FInfoLabelsWidth = ContentsWidth(grid, scRate, 1);
        FInfoValuesWidth = ContentsWidth(grid, scValue, 1);
    } else if (SelectedType() == stParameter) {
        const auto& properties = FSelectedObject.Parameter()->GetProperties();
        grid.setRowCount(int(properties.size()));
        for (std::size_t row = 0; row < properties.size(); ++row) {
            SetCell(grid, int(row), scRate, properties[row]->Name);
            SetCell(grid, int(row), scValue, properties[row]->Value);
        }
        FInfoLabelsWidth = ContentsWidth(grid, scRate, 0);
        FInfoValuesWidth = ContentsWidth(grid, scValue, 0);
    }
    sgAnalysisApplyStyleLookup(&grid);
    // A statistic's name and its value are never cut, in any language and at any size: the
    // columns widen to their longest texts, and the panel to both, as far as the window leaves
    // the chart its least width (beyond, the grid scrolls to them). A column's properties name
    // its values, of any length: for them the chart keeps two fifths of the lower panel. A
    // panel the user narrows afterwards stays so until longer texts come.
    QHeaderView* columns = grid.horizontalHeader();
    if (columns->sectionSize(scRate) < FInfoLabelsWidth
        || grid.viewport()->width() < FInfoLabelsWidth + FInfoValuesWidth) {
        if (columns->visualIndex(scRate) == 0 && columns->sectionSize(scRate) < FInfoLabelsWidth)
            columns->resizeSection(scRate, FInfoLabelsWidth);
        const int frame = 2 * grid.frameWidth() + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
        int wanted = FInfoLabelsWidth + std::max(FInfoValuesWidth, ValueStartWidth) + frame;
        const QSplitter& panels = *FUi->Splitter2;
        if (SelectedType() == stParameter && panels.isVisible())
            wanted = std::min(wanted, std::max(FInfoLabelsWidth + ValueStartWidth + frame,
                                               (panels.width() - panels.handleWidth()) * 3 / 5));
        WidenPropertiesTo(wanted);
    }
    scRateResize();
}

// The column that stands second fills the rest of the grid's width. Each takes at least its
// texts' width: the first gives way to the second down to its own, and where the grid cannot
// show both, it scrolls.
void TForm1::scRateResize()
{
    QTableWidget* grid = FUi->sgInfo;
    QHeaderView* columns = grid->horizontalHeader();
    const int width = grid->viewport()->width();
    const int second = columns->visualIndex(scValue) == 1 ? scValue : scRate;
    const int first = second == scValue ? scRate : scValue;
    const auto least = [&](int AColumn) {
        return std::max(columns->minimumSectionSize(), AColumn == scRate ? FInfoLabelsWidth : FInfoValuesWidth);
    };
    if (columns->sectionSize(first) > least(first) && width - columns->sectionSize(first) < least(second))
        columns->resizeSection(first, std::max(least(first), width - least(second)));
    columns->resizeSection(second, std::max(least(second), width - columns->sectionSize(first)));
}
