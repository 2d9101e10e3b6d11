/*
 * Lays the sales register out as a sheet of cells for the binary workbook writers. The constructor
 * draws the sales and packs every vocabulary, then the distinct comments, into one string list,
 * keeping the index where each vocabulary starts. Cell turns a row and column into a text cell by
 * adding a sale's index to that start, or into a number with its format. Row 0 holds the column
 * names, so sale n sits in row n + 1.
 */
#include "RegisterSheet.h"


TRegisterSheet::TRegisterSheet(QDate AEndDate, int ARows, bool ADistinctComments)
    : FWords(TSalesVocabulary::English()), FSales(MakeSalesRegister(AEndDate, ARows))
{
    // Appends a word list and returns the index of its first word: with the 11 column names first,
    // the regions start at 11, so region 2 is string 13.
    const auto add = [this](const QStringList& AWords) {
        const int first = int(FStrings.size());
        FStrings += AWords;
        return first;
    };
    FColumnNames = add(FWords.Columns);
    FRegions = add(FWords.Regions);
    FManagers = add(FWords.Managers);
    FProducts = add(FWords.Products);
    FCategories = add(FWords.Categories);
    FChannels = add(FWords.Channels);
    FPayments = add(FWords.Payments);
    FCities = add(FWords.Cities);
    FComments = add(FWords.Comments);
    if (ADistinctComments) {
        FDistinctComments.reserve(FSales.size());
        for (const QString& comment : MakeDistinctComments(ARows)) {
            // Empty comments map to -1 and add no string, so those sales fall back to their
            // vocabulary comment in Cell.
            FDistinctComments.push_back(comment.isEmpty() ? -1 : int(FStrings.size()));
            if (!comment.isEmpty())
                FStrings << comment;
        }
    }
}

double TRegisterSheet::Serial(QDate ADate)
{
    return double(QDate(1899, 12, 30).daysTo(ADate));
}

TRegisterCell TRegisterSheet::Cell(int ARow, int ACol) const
{
    TRegisterCell cell;
    const auto text = [&cell](int AIndex) {
        cell.Kind = TRegisterCell::TKind::Text;
        cell.Text = AIndex;
        return cell;
    };
    const auto number = [&cell](double AValue, TCellFormat AFormat) {
        cell.Kind = TRegisterCell::TKind::Number;
        cell.Number = AValue;
        cell.Format = AFormat;
        return cell;
    };
    if (ARow == 0)
        return text(FColumnNames + ACol);
    const TSale& sale = FSales[std::size_t(ARow - 1)];
    switch (ACol) {
    case 0:
        return number(Serial(sale.Date), TCellFormat::Date);
    case 1:
        return number(sale.Amount, TCellFormat::Money);
    case 2:
        return text(FRegions + sale.Region);
    case 3:
        return text(FManagers + sale.Manager);
    case 4:
        return text(FProducts + sale.Product);
    case 5:
        return text(FCategories + CategoryOf(sale.Product));
    case 6:
        return text(FChannels + sale.Channel);
    case 7:
        return text(FPayments + sale.Payment);
    case 8:
        return text(FCities + sale.City);
    case 9:
        return number(sale.Quantity, TCellFormat::General);
    default:
        if (!FDistinctComments.empty() && FDistinctComments[std::size_t(ARow - 1)] >= 0)
            return text(FDistinctComments[std::size_t(ARow - 1)]);
        return sale.Comment >= 0 ? text(FComments + sale.Comment) : cell;
    }
}

