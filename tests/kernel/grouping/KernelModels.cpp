#include "KernelModels.h"

#include "Cluster.h"
#include "Parameter.h"
#include "TestFormats.h"

THandModel::THandModel()
{
    Fin.SetFormat(TestFormats::UnitedStates());
}

TTimon* THandModel::AddRecord(TDateTime ATime, double AMoney)
{
    TTimon* record = Fin.NewRecord();
    record->Time = ATime;
    record->Money = AMoney;
    record->Row = int(Fin.Timons().size());
    return record;
}

TParameter* THandModel::AddColumn(const QString& AName, const QStringList& AValues)
{
    auto column = std::make_unique<TParameter>(&Fin);
    column->Name = AName;
    const TRecordList& records = Fin.All()->Timons;
    for (int i = 0; i < AValues.size() && std::size_t(i) < records.size(); ++i) {
        TCluster* cluster = ClusterNamed(*column, AValues[i]);
        if (!cluster) {
            cluster = column->NewCluster(AValues[i]);
            column->ClustersInitial.push_back(cluster);
        }
        cluster->Timons.push_back(records[std::size_t(i)]);
    }
    Fin.Parameters().push_back(column.get());
    Columns.push_back(std::move(column));
    return Columns.back().get();
}

void THandModel::UseMoney()
{
    auto money = std::make_unique<TParameter>(&Fin);
    money->Name = QStringLiteral("Amount");
    money->ParameterType = ptSum;
    Fin.SetParameterMoney(money.get());
    Columns.push_back(std::move(money));
}

void THandModel::Recalculate()
{
    Fin.All()->RecalculatePeriods();
    Fin.RecalculatePeriods();
}

TCluster* THandModel::ClusterNamed(const TParameter& AColumn, const QString& AName) const
{
    for (TCluster* cluster : AColumn.ClustersInitial)
        if (cluster->Name == AName)
            return cluster;
    return nullptr;
}

std::vector<int> THandModel::FilterCounts() const
{
    std::vector<int> counts;
    for (const TTimon* record : Fin.All()->Timons)
        counts.push_back(record->Filter);
    return counts;
}

bool LoadTable(TFinance& AFin, const QStringList& AHeader, const std::vector<QStringList>& ARows,
               const QString& ATime, const QString& AMoney)
{
    AFin.SetFormat(TestFormats::UnitedStates());
    AFin.InitialData.Reset(AHeader, int(AHeader.size()), int(ARows.size()));
    for (const QStringList& cells : ARows) {
        const int row = AFin.InitialData.AppendRow();
        for (int col = 0; col < cells.size(); ++col)
            AFin.InitialData.SetCell(row, col, cells[col]);
    }
    AFin.OnShowSettings = [ATime, AMoney](TFinance* AKernel) {
        for (const auto& parameter : AKernel->ParametersInitial()) {
            AKernel->Parameters().push_back(parameter.get());
            if (parameter->Name == ATime) {
                AKernel->SetParameterTime(parameter.get());
                parameter->ParameterType = ptDate;
            }
            if (parameter->Name == AMoney) {
                AKernel->SetParameterMoney(parameter.get());
                parameter->ParameterType = ptSum;
            }
        }
        AKernel->SetMoneyIndex(-1);
        return true;
    };
    return AFin.LoadFromArray(nullptr, true);
}

QStringList NamesOf(const std::vector<TCluster*>& AClusters)
{
    QStringList names;
    for (const TCluster* cluster : AClusters)
        names << cluster->Name;
    return names;
}

TParameter* ParameterNamed(const TFinance& AFin, const QString& AName)
{
    for (const auto& parameter : AFin.ParametersInitial())
        if (parameter->Name == AName)
            return parameter.get();
    return nullptr;
}
