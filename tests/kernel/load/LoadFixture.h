#pragma once

#include "ScriptedKernel.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <vector>

// A kernel over a small table of strings, with a scripted user and the choices the user
// makes in the Options dialog.
class LoadFixture : public testing::Test, protected TScriptedKernel {
protected:
    // The first row is the header.
    void SetTable(const std::vector<QStringList>& ARows)
    {
        const QStringList& header = ARows.front();
        Fin.InitialData.Reset(header, int(header.size()));
        for (auto row = ARows.begin() + 1; row != ARows.end(); ++row) {
            const int index = Fin.InitialData.AppendRow();
            for (int col = 0; col < row->size(); ++col)
                Fin.InitialData.SetCell(index, col, (*row)[col]);
        }
    }

    TParameter* Column(const QString& AName) const
    {
        for (const auto& parameter : Fin.ParametersInitial())
            if (parameter->Name == AName)
                return parameter.get();
        return nullptr;
    }

    // What the Options dialog does on OK: the used columns in the given order, the time and
    // money columns with their roles (an empty name for "Do not use"), MoneyIndex cleared.
    void Choose(const QString& ATime, const QString& AMoney, const QStringList& AUsed)
    {
        Fin.OnShowSettings = [this, ATime, AMoney, AUsed](TFinance* AKernel) {
            ++SettingsShown;
            AKernel->Parameters().clear();
            for (const QString& name : AUsed)
                AKernel->Parameters().push_back(Column(name));
            AKernel->SetParameterTime(ATime.isEmpty() ? nullptr : Column(ATime));
            AKernel->SetParameterMoney(AMoney.isEmpty() ? nullptr : Column(AMoney));
            if (AKernel->ParameterTime())
                AKernel->ParameterTime()->ParameterType = ptDate;
            if (AKernel->ParameterMoney())
                AKernel->ParameterMoney()->ParameterType = ptSum;
            AKernel->SetMoneyIndex(-1);
            return true;
        };
    }

    QStringList UsedNames() const
    {
        QStringList names;
        for (const TParameter* parameter : Fin.Parameters())
            names << parameter->Name;
        return names;
    }

    // Every cluster of a column that came from its texts, by name, with its number of rows.
    static std::map<QString, int> RowsByCluster(const TParameter& AParameter)
    {
        std::map<QString, int> rows;
        for (const TCluster* cluster : AParameter.ClustersInitial)
            rows[cluster->Name] = int(cluster->Timons.size());
        return rows;
    }

    int SettingsShown = 0;
};
