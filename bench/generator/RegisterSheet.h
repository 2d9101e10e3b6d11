#pragma once

#include "SalesRegister.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// The example sales register as the cells of one plain sheet, for the writers of the binary
// workbook formats: a row of column names, then one row per sale. Texts are shared strings by
// index; numbers carry the format they are shown in.
enum class TCellFormat { General, Date, Money };

struct TRegisterCell {
    enum class TKind { Empty, Number, Text } Kind = TKind::Empty;
    double Number = 0;
    int Text = 0;
    TCellFormat Format = TCellFormat::General;
};

class TRegisterSheet {
public:
    // ADistinctComments: nine sales in ten carry a comment of their own ("Order 0000001,
    // ref. 12345"), so the sheet holds about as many distinct texts as rows.
    TRegisterSheet(QDate AEndDate, int ARows, bool ADistinctComments);

    int RowCount() const { return int(FSales.size()) + 1; }
    int ColCount() const { return int(FWords.Columns.size()); }
    const QStringList& Strings() const { return FStrings; }
    // Row 0 holds the column names.
    TRegisterCell Cell(int ARow, int ACol) const;
    // The number formats of dates and amounts, as a spreadsheet writes them.
    static QString DateFormat() { return QStringLiteral("m/d/yyyy"); }
    static QString MoneyFormat() { return QStringLiteral("$#,##0.00"); }
    // The serial number of a date in the 1900 date system.
    static double Serial(QDate ADate);

private:
    int String(const QString& AText);

    const TSalesVocabulary& FWords;
    std::vector<TSale> FSales;
    QStringList FStrings;
    // Where each vocabulary's words start among the strings.
    int FColumnNames = 0;
    int FRegions = 0;
    int FManagers = 0;
    int FProducts = 0;
    int FCategories = 0;
    int FChannels = 0;
    int FPayments = 0;
    int FCities = 0;
    int FComments = 0;
    std::vector<int> FDistinctComments;  // by sale, -1 for none of its own
};
