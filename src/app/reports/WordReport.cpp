// The word-processor report: a title, the report's statistics of the whole data, the chart of
// the whole data and, per column, its largest and smallest value and its best and worst trend.
#include "MainForm.h"

#include "BorrowedChart.h"
#include "WaitCursor.h"

#include "Finance.h"
#include "Parameter.h"
#include "ReportDocument.h"
#include "pvConstants.h"


namespace {

// A cluster's name, ", " and one of its texts.
QString NameAnd(const TCluster& ACluster, const QString& AText)
{
    return ACluster.Name + QStringLiteral(", ") + AText;
}

// The column's largest and smallest value: its clusters of greatest and least sum with their
// sums, or without a money column of greatest and least count with their counts, as its
// property list names them. The shown clusters' first and last are no extremes: a range
// column and the date column keep their own order, and "Others" comes last.
void TypeMaxAndMin(ReportDocument& ADocument, const TParameter& AParameter, bool AByMoney)
{
    const TExtremeClusters extremes = AParameter.ExtremeClusters();
    if (!extremes.MaxSum)
        return;
    const auto line = [&](const QString& AWord, const TCluster* ACluster) {
        const QString value = AByMoney ? ACluster->strSum() : ACluster->strItemCount();
        WordTypeLine(ADocument, SNameAndValue.arg(AWord, NameAnd(*ACluster, value)));
    };
    line(SMax, AByMoney ? extremes.MaxSum : extremes.MaxCount);
    line(SMin, AByMoney ? extremes.MinSum : extremes.MinCount);
}

}  // namespace

void WordTypeLine(ReportDocument& ADocument, const QString& AText)
{
    ADocument.TypeText(QStringLiteral("\r\n") + AText);
}

std::unique_ptr<ReportDocument> TForm1::StartWord()
{
    return std::make_unique<ReportDocument>();
}

void TForm1::acReportInWordExecute()
{
    PublishedReport report;
    {
        const TWaitCursor busy;
        const TBorrowedChart chart(*this);
        const std::unique_ptr<ReportDocument> document = StartWord();
        ReportDocument& word = *document;
        WordTypeLine(word, SReportGeneratedBy + QStringLiteral(" Tavrisol Pivot Table"));
        WordTypeLine(word, SReportCalculates);
        TCluster& all = *FFin->All();
        const TRatesGrid& rates = FFin->RatesGrid();
        const auto& reportRates = rates.Report.Rates;
        for (std::size_t i = 0; i < reportRates.size(); ++i)
            if (reportRates[i]->Valid)
                WordTypeLine(word, SNameAndValue.arg(rates.RateNameByIndex(int(i)),
                                                     all.RateValueAsStrByRate(*reportRates[i], false)));
        WordTypeLine(word, QString());
        acWholeStatExecute();
        word.PastePicture(ChartPicture().toImage());

        const bool timeUsed = FFin->ParameterTime() != nullptr;
        for (TParameter* parameter : FFin->Parameters()) {
            const std::vector<TCluster*>& clusters = parameter->Clusters;
            if (clusters.empty())
                continue;
            WordTypeLine(word, parameter->Name);
            TypeMaxAndMin(word, *parameter, FFin->IsMoneyUsed());
            if (timeUsed) {
                const TCluster& best = *clusters.at(std::size_t(parameter->BestIncreaseIndex));
                const TCluster& worst = *clusters.at(std::size_t(parameter->WorstDecreaseIndex));
                WordTypeLine(word, SNameAndValue.arg(SBestTrend, NameAnd(best, best.strChange())));
                WordTypeLine(word, SNameAndValue.arg(SWorstTrend, NameAnd(worst, worst.strChange())));
            }
            WordTypeLine(word, QString());
        }
        report = FReportPublisher.Publish(word);
    }
    ShowReportOutcome(report, SWordReportFinished, QMessageBox::Ok);
}
