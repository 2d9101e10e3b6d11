#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <optional>

class TStringTable;

// The preview of a kernel's source table, read from the table as the view asks: grid row 0
// is the check-mark row, which shows whether each source column is checked in the column
// list; grid row r shows data row r; grid column 0 numbers the rows and grid column c shows
// source column c - 1, headed by its header text.
class TDetailsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Whether the column list checks the column of a header text; none when it has no such
    // column.
    using TColumnCheck = std::function<std::optional<bool>(const QString& AHeader)>;

    TDetailsModel(TColumnCheck AColumnCheck, QObject* AParent);

    // The table to show, or none; it must stay alive and unchanged while it is shown.
    void SetTable(const TStringTable* ATable);
    // The column list's checks changed: the check-mark row is drawn again.
    void ChecksChanged();

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

private:
    QVariant CheckMark(int AColumn, int ARole) const;

    TColumnCheck FColumnCheck;
    const TStringTable* FTable = nullptr;
};
