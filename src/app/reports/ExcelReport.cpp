// The spreadsheet report: a sheet on the whole data and one per column, each with its Fast
// Pivot Table and charts as the window's own views show them.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "BorrowedChart.h"
#include "WaitCursor.h"

#include "FastPivotModel.h"
#include "Finance.h"
#include "Parameter.h"
#include "ReportWorkbook.h"
#include "pvConstants.h"

#include <QChartView>
#include <QScopeGuard>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr qsizetype SheetNameLength = 30;
// A sheet whose name another column already took keeps this much of it before its number.
constexpr qsizetype SheetNameStemLength = 18;

int IndexOfParameter(const std::vector<TParameter*>& AParameters, const TParameter* AParameter)
{
    const auto found = std::find(AParameters.begin(), AParameters.end(), AParameter);
    return found == AParameters.end() ? -1 : int(found - AParameters.begin());
}

// One run of the report: the workbook, the sheet being written and the row at which the next
// text or paste goes. It drives the window's views and pastes what they show.
class TExcelReport {
public:
    // The workbook takes numbers from the grids' texts in the regional settings they are
    // written in.
    explicit TExcelReport(TForm1& AForm)
        : FForm(AForm), FFin(*AForm.FFin), FUi(*AForm.FUi), FBook(FFin.Format())
    {
    }

    ReportWorkbook& Book() { return FBook; }

    void WriteWholeDataSheet()
    {
        FBook.Sheet(1).SetName(SAll);
        FSheet = &FBook.Sheet(SAll);
        FSheet->SetCell(1, 1, SReportGeneratedBy + QStringLiteral(" Tavrisol Pivot Table"));
        FSheet->SetBold(1, 1, true);
        FSheet->SetCell(2, 1, FForm.SourceForDisplay());
        WidenColumn(1, 3);
        FRow = 2;
        FRowHeight = int(FSheet->RowHeight(1));
        FSheetNames << SAll.toLower();

        // The report charts plain sums or counts, never shares; the window keeps that rate.
        if (FForm.FRateType == rtShareSum)
            FForm.FRateType = rtSum;
        else if (FForm.FRateType == rtShareCount)
            FForm.FRateType = rtCount;
        FForm.FSelectedObject = FFin.All();
        FForm.FSelectedCell = FFin.All();
        FForm.SelectCurrentCell();
        WriteFilterLine();
        ++FRow;
        if (FFin.IsTimeUsed()) {
            WriteDates(SAll, *FFin.All());
            WriteDates(SCurrentPeriod, *FFin.All()->CurrentPeriod());
            WriteDates(SBasePeriod, *FFin.All()->BasePeriod());
        }
    }

    // The Fast Pivot Table of the time column and the whole data's line and compare lines.
    void WriteWholeDataViews()
    {
        if (!FFin.IsTimeUsed())
            return;
        FForm.SelectParameterColumn(IndexOfParameter(FFin.Parameters(), FFin.ParameterTime()));
        FForm.FSelectedObject = FFin.All();
        FForm.FillFastPivot();
        FRow += 2;
        PasteFastPivot();
        FRow += FastPivotRows() + 1;
        FForm.acChartLineExecute();
        PasteChart();
        FRow += ChartRows() + 1;
        FForm.acChartCompareLinesExecute();
        PasteChart();
        FBook.SetScrollRow(1);
    }

    // The column at APosition of the used columns: its properties, Fast Pivot Table, pie and,
    // with a time column, histogram.
    void WriteParameterSheet(TParameter& AParameter, int APosition)
    {
        FSheet = &FBook.AddSheetAfter(*FSheet);
        FSheet->SetName(NewSheetName(AParameter.Name, APosition));
        WidenColumn(1, 3);
        WidenColumn(2, 2);
        WidenColumn(3, 2);
        FForm.SelectParameterColumn(APosition);
        FSheet->SetCell(1, 1, SAnalysisByParameter);
        FSheet->SetBold(1, 1, true);
        FSheet->SetCell(1, 2, AParameter.Name);
        FRow = 3;
        const auto& properties = AParameter.GetProperties();
        for (std::size_t i = 0; i < properties.size(); ++i) {
            const int row = FRow + int(i);
            FSheet->SetCell(row, 1, properties[i]->Name);
            FSheet->SetBold(row, 1, true);
            FSheet->SetCell(row, 2, properties[i]->Value);
        }
        FRow += int(properties.size()) - 1;
        FForm.FillFastPivot();
        FRow += 2;
        PasteFastPivot();
        FForm.acChartPieExecute();
        FRow += FastPivotRows() + 2;
        PasteChart();
        if (FFin.ParameterTime()) {
            FForm.acChartCompareHistogramExecute();
            FRow += ChartRows() + 1;
            PasteChart();
        }
        FBook.SetScrollRow(1);
    }

    // Every sheet's columns wide enough for their numbers and the texts beside others; the
    // first sheet is the one shown.
    void Finish()
    {
        for (int sheet = 1; sheet <= FBook.SheetCount(); ++sheet)
            FBook.Sheet(sheet).FitColumnsToTexts();
        FBook.Sheet(1).Activate();
    }

private:
    void WidenColumn(int AColumn, int AFactor)
    {
        FSheet->SetColumnWidth(AColumn, FSheet->ColumnWidth(AColumn) * AFactor);
    }

    // The filters in force; a pending filter is not one of them.
    void WriteFilterLine()
    {
        const int count = FForm.FilterButtonCount();
        if (count <= 1)
            return;
        ++FRow;
        FSheet->SetCell(FRow, 1, FUi.lbFilters->text());
        FSheet->SetBold(FRow, 1, true);
        QStringList filters;
        for (int i = 1; i < count; ++i)
            filters << FForm.FFilterSpeedButtons[std::size_t(i)]->LiteralText();
        FSheet->SetCell(FRow, 2, filters.join(QStringLiteral(", ")));
    }

    void WriteDates(const QString& AName, const TCluster& ACluster)
    {
        ++FRow;
        FSheet->SetCell(FRow, 1, AName + QStringLiteral(", ") + SDates);
        FSheet->SetCell(FRow, 2, ACluster.RateValueAsStrByRateType(rtDates, false));
    }

    // The column's sheet name; one that an earlier sheet bears, ignoring case, gives way to
    // its beginning and the column's position.
    QString NewSheetName(const QString& AName, int APosition)
    {
        QString name = MakeSheetName(AName);
        if (FSheetNames.contains(name.toLower()))
            name = name.left(SheetNameStemLength) + QStringLiteral(" Field_%1").arg(APosition);
        FSheetNames << name.toLower();
        return name;
    }

    // The grid's text, whose statistics then take their values as computed: the grid rounds
    // them for display (a share to 0.1 %, an average to the cent), and a column's shares so
    // rounded add up to 100.1 % or 99.9 %, not 100 %.
    void PasteFastPivot()
    {
        const QTableView& grid = *FUi.sgFastPivot;
        FSheet->Select(FRow, 1);
        FSheet->PasteText(TForm1::GridText(grid));
        const QAbstractItemModel& model = *grid.model();
        const std::vector<int> columns = TForm1::ShownColumns(grid);
        for (int row = 0; row < model.rowCount(); ++row) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const QVariant exact = model.index(row, columns[i]).data(FastPivotModel::StatisticRole);
                // The grid's rows follow its header line.
                if (exact.isValid())
                    FSheet->SetExactNumber(FRow + 1 + row, 1 + int(i), exact.toDouble());
            }
        }
    }

    void PasteChart()
    {
        FSheet->Select(FRow, 1);
        FSheet->PastePicture(FForm.ChartPicture().toImage());
    }

    int FastPivotRows() const { return FUi.sgFastPivot->model()->rowCount(); }
    // The rows a chart's picture takes, as the first sheet's row height counts them.
    int ChartRows() const { return FForm.Chart()->height() / FRowHeight; }

    TForm1& FForm;
    TFinance& FFin;
    Ui::TForm1& FUi;
    ReportWorkbook FBook;
    ReportWorksheet* FSheet = nullptr;
    int FRow = 1;
    int FRowHeight = 1;
    // The names of the sheets so far, lower-cased.
    QStringList FSheetNames;
};

}  // namespace

QString MakeSheetName(const QString& AText)
{
    QString name = AText.left(SheetNameLength);
    for (QChar& character : name)
        if (QStringView(u"*/:?[\\]").contains(character))
            character = u'_';
    return name;
}

void TForm1::acReportInExcelExecute()
{
    PublishedReport report;
    {
        const TWaitCursor busy;
        const TBorrowedChart chart(*this);
        TExcelReport excel(*this);
        excel.WriteWholeDataSheet();
        QWidget* const tab = FUi->TabControl1->currentWidget();
        const auto restoreTab = qScopeGuard([&] { FUi->TabControl1->setCurrentWidget(tab); });
        FUi->TabControl1->setCurrentWidget(FUi->tbFastPivot);
        excel.WriteWholeDataViews();
        const std::vector<TParameter*> parameters = FFin->Parameters();
        for (std::size_t p = 0; p < parameters.size(); ++p)
            if (parameters[p]->ParameterType != ptDate)
                excel.WriteParameterSheet(*parameters[p], int(p));
        excel.Finish();
        report = FReportPublisher.Publish(excel.Book());
    }
    ShowReportOutcome(report, SExcelReportFinished, QMessageBox::Ok | QMessageBox::Cancel);
}
