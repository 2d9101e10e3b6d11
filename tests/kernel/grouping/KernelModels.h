#pragma once

#include "Finance.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A kernel built by hand through its own API: row records with a date and an amount, and
// used text columns whose clusters take the records by value, as the loader makes them.
class THandModel {
public:
    THandModel();

    TTimon* AddRecord(TDateTime ATime = 0, double AMoney = 0);
    // A used column: record i takes the value AValues[i]; clusters in the order first met.
    TParameter* AddColumn(const QString& AName, const QStringList& AValues);
    // Makes the kernel use a money column (one that is not shown).
    void UseMoney();
    // What the end of a load does without a date column.
    void Recalculate();

    TCluster* ClusterNamed(const TParameter& AColumn, const QString& AName) const;
    // The Filter field of every record, in record order.
    std::vector<int> FilterCounts() const;

    // Declared before the kernel, so that the kernel goes first.
    std::vector<std::unique_ptr<TParameter>> Columns;
    TFinance Fin;
};

// Loads a table through LoadFromArray with the settings a user would choose: every column
// used in table order, the named time and money columns (empty for none).
bool LoadTable(TFinance& AFin, const QStringList& AHeader, const std::vector<QStringList>& ARows,
               const QString& ATime, const QString& AMoney);

// The names of a list of clusters.
QStringList NamesOf(const std::vector<TCluster*>& AClusters);
// The parameter of a loaded kernel with the given name.
TParameter* ParameterNamed(const TFinance& AFin, const QString& AName);
