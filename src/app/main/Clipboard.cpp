// Copies of grids, cells and the chart to the clipboard.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "Finance.h"
#include "SheetTexts.h"

#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>

namespace {

// Cells are separated by tabs and lines end in CR LF, as spreadsheets paste them; nothing is
// quoted.
constexpr QChar CellSeparator = u'\t';
const QString LineBreak = QStringLiteral("\r\n");

// Puts the text on the clipboard, replacing what it held; nothing happens without one.
void PutText(const QString& AText)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(AText);
}

// The filtered source rows as text: every source column, cells as loaded, each followed by a
// tab, also the last of a line. No rows, no text.
QString DataText(const TFinance& AKernel)
{
    const std::vector<int>& rows = AKernel.InitialDataFiltered();
    if (rows.empty())
        return {};
    const auto& columns = AKernel.ParametersInitial();
    QString text;
    for (const auto& column : columns) {
        text += column->Name;
        text += CellSeparator;
    }
    text += LineBreak;
    // Room for every line at about the header line's length, so that the text grows rarely.
    text.reserve(text.size() * qsizetype(rows.size() + 1));
    for (int row : rows) {
        for (std::size_t column = 0; column < columns.size(); ++column) {
            text += AKernel.InitialData.Cell(row, int(column));
            text += CellSeparator;
        }
        text += LineBreak;
    }
    return text;
}

}  // namespace

std::vector<int> TForm1::ShownColumns(const QTableView& AGrid)
{
    const QHeaderView& header = *AGrid.horizontalHeader();
    std::vector<int> columns;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        if (!header.isSectionHidden(column))
            columns.push_back(column);
    }
    return columns;
}

// A header line with a tab after every header, then one line per row with the cells between
// tabs; every text without its blanks at either end. No rows, no text.
QString TForm1::GridText(const QTableView& AGrid)
{
    const QAbstractItemModel* model = AGrid.model();
    if (!model || model->rowCount() == 0)
        return {};
    const int rowCount = model->rowCount();
    const std::vector<int> columns = ShownColumns(AGrid);
    QString text;
    for (int column : columns) {
        text += TrimBlanks(model->headerData(column, Qt::Horizontal).toString());
        text += CellSeparator;
    }
    text += LineBreak;
    for (int row = 0; row < rowCount; ++row) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                text += CellSeparator;
            text += TrimBlanks(model->index(row, columns[i]).data().toString());
        }
        text += LineBreak;
    }
    return text;
}

QPixmap TForm1::ChartPicture() const
{
    // A draw changes the chart's margins and series, whose layout Qt does on a posted
    // request: the picture of a chart drawn just now waits for it, or its axes would be stale.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPixmap picture = Chart()->grab();
    // The grab painted the scene as it is now, and the view takes that as painted on screen
    // too: the places that items left since the last paint would keep their old pixels (a
    // second axis, the end of a longer title). The next paint repaints the whole chart.
    Chart()->viewport()->update();
    return picture;
}

QTableView* TForm1::ActiveGrid() const
{
    if (FUi->sgInfo->hasFocus())
        return FUi->sgInfo;
    const QWidget* tab = FUi->TabControl1->currentWidget();
    if (tab == FUi->tbData)
        return FUi->sgData;
    if (tab == FUi->tbFastPivot)
        return FUi->sgFastPivot;
    return FUi->sgAnalysis;
}

void TForm1::CopyGridToClipboard(QTableView* AGrid)
{
    if (AGrid->model())
        PutText(GridText(*AGrid));
}

void TForm1::CopyDataToClipboard()
{
    PutText(DataText(*FFin));
}

void TForm1::acCopyCellExecute()
{
    const QModelIndex current = ActiveGrid()->currentIndex();
    if (current.isValid())
        PutText(current.data().toString());
}

void TForm1::acCopyGridExecute()
{
    QTableView* grid = ActiveGrid();
    if (!grid->model() || grid->model()->columnCount() == 0)
        return;
    if (grid == FUi->sgData)
        CopyDataToClipboard();
    else
        CopyGridToClipboard(grid);
}

void TForm1::acCopyPropertiesExecute()
{
    CopyGridToClipboard(FUi->sgInfo);
}

void TForm1::acCopyChartExecute()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setPixmap(ChartPicture());
}
