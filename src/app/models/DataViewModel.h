#pragma once

#include <QAbstractTableModel>

class TFinance;

// The Data view: the source rows that pass the kernel's filters, with a row-number column
// and every source column. Nothing is copied: each value is read from the kernel's table when
// the view asks for it, so a filter change only changes the row count.
class DataViewModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the kernel's filtered rows with one column per source column after the number
    // column; reads the kernel until the next Fill or Detach.
    void Fill(const TFinance* AKernel);
    // Shows no rows until the next Fill: the kernel's rows are about to go. The columns stay,
    // so that the view keeps their widths for the next source.
    void Detach();

    // The width of the number column that shows ARowNumber: 10 pixels a digit, plus 5.
    static int NumberColumnWidth(int ARowNumber);

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

signals:
    // Row numbers were asked for: the number column should be AWidth wide to show the last
    // of them. Told once the view has drawn, so that one drawing sets the width once.
    void NumberShown(int AWidth) const;

private:
    const TFinance* FKernel = nullptr;
    mutable int FLastNumberWidth = 0;
    mutable bool FNumberShownPending = false;
    // The number column and one column per source column of the last fill.
    int FColumnCount = 1;
    // The filtered rows at the last fill: the view counts its rows by the fill, never by the
    // kernel in between, so that the two agree.
    int FRowCount = 0;
};
