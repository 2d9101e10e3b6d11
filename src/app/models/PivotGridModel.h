#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include <vector>

class TCluster;
class TFinance;
class TParameter;
class TRatesArray;

// The Full Pivot Table over the kernel: column c is the used parameter at index c of the
// kernel's Parameters, row r of a column is the shown cluster at index r of that parameter's
// Clusters. Each cell's text is made when the view asks for it, so a column of many clusters
// costs no stored text. Between fills the model keeps the row count and, per column, its
// parameter, header and name width, so that its view always shows the columns of the last
// fill (the Options dialog changes the used columns before the grid is filled again);
// everything else is read from the kernel.
class PivotGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Beside the text, what the painter of a cell needs.
    enum Role {
        // The trend arrow over the cell's corner (a QString, empty for none).
        TrendArrowRole = Qt::UserRole + 1,
        // Its colour (a QColor).
        TrendArrowColorRole,
        // True in column 0 while its header is the period column's header.
        PeriodTintRole,
    };

    explicit PivotGridModel(QObject* AParent = nullptr);

    // Shows the kernel's used parameters as they stand now. The row count only grows: it is
    // the largest number of shown clusters the model has ever been filled with.
    void Fill(TFinance* AFinance);
    // Shows nothing until the next fill: the kernel's objects are about to go away.
    void Detach();
    // After the kernel's Parameters moved the entry at AFrom to ATo: the column follows, and
    // indexes that pointed into it (the current cell, the selection) move with it.
    void ColumnMoved(int AFrom, int ATo);
    // After the kernel's Parameters lost the entry at AColumn: the column goes.
    void ColumnRemoved(int AColumn);

    TFinance* Finance() const { return FFin; }
    // The used parameter of a column, or null outside the used parameters.
    TParameter* ColumnParameter(int AColumn) const;
    // The cluster of a cell, or null where the cell shows none: past its column's clusters,
    // or, outside the first column, a cluster without passing rows (its row stays blank).
    TCluster* ClusterAt(int ARow, int AColumn) const;
    // The header of a column: "Period" for the time column, else the parameter's name.
    QString ColumnHeader(int AColumn) const;

    // The text of a shown cluster: two blanks for the arrow, the name cut and padded to
    // ANameWidth, a blank, then "|" and the short text of each valid rate, padded by its kind.
    static QString CellText(const TCluster& ACluster, int ANameWidth, const TRatesArray& ARates);
    // The width of a column's names: the longest shown name, at most 45 characters.
    static int NameWidth(const TParameter& AParameter);
    // The row of the longest text (the most characters in the monospaced cells) among rows
    // AFirst to AEnd - 1 of a column, or -1 where none of them shows one.
    int LongestTextRow(int AColumn, int AFirst, int AEnd) const;

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

private:
    struct TArrow {
        QString Glyph;
        QColor Color;
    };

    QVariant CellDisplay(int ARow, int AColumn) const;
    TArrow TrendArrow(int ARow, int AColumn) const;

    struct TColumn {
        TParameter* Parameter;
        QString Header;
        // The width its names are padded to.
        int NameWidth;
    };

    TFinance* FFin = nullptr;
    int FRowCount = 0;
    std::vector<TColumn> FColumns;
};
