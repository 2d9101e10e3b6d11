/*
 * Writes the sales register with libxlsxwriter as a styled workbook of one sheet. The language
 * choice picks both the fixed sheet texts and number formats here and the vocabulary the sale
 * indexes are looked up in. Formats are created on the book before any cell uses them. The header
 * rows are written first, then one row per sale, then a total row whose SUBTOTAL formulas carry
 * precomputed values. The autofilter, frozen panes and column widths follow, and closing the book
 * writes the file.
 */
#include "SalesWorkbook.h"

#include "SalesRegister.h"

#include <QFile>

#include <xlsxwriter.h>

#include <stdexcept>

namespace {

// The texts the sheet needs beyond the vocabulary, including its two number formats.
struct TWorkbookTexts {
    const char* Sheet;
    const char* Title;
    const char* Total;
    const char* DateFormat;
    const char* MoneyFormat;
    // Group captions over the column pairs Date-Amount, Region-Manager, Product-Category and
    // Channel-Payment.
    const char* Groups[4];
};

const TWorkbookTexts EnglishTexts{"Sales", "Sales register", "Total", "m/d/yyyy", "$#,##0.00",
                                  {"Sale", "Team", "Goods", "Order"}};
const TWorkbookTexts RussianTexts{"Продажи", "Реестр продаж", "Итого", "dd.mm.yyyy", "#,##0.00\\ \"₽\"",
                                  {"Продажа", "Команда", "Товар", "Заказ"}};

// Row 1 stays empty, between the title and the group captions.
constexpr int TitleRow = 0;       // 0-based rows, as the writer counts them
constexpr int GroupRow = 2;
constexpr int NameRow = 3;
constexpr int FirstDataRow = 4;

// Midnight of the day, so the cell holds a whole-day value shown through the date format.
lxw_datetime DateTimeOf(QDate ADate)
{
    return lxw_datetime{ADate.year(), ADate.month(), ADate.day(), 0, 0, 0};
}

}  // namespace

void WriteSalesWorkbook(const QString& AFileName, bool ARussian, QDate AEndDate, int ARows, bool ADistinctComments)
{
    const TWorkbookTexts& t = ARussian ? RussianTexts : EnglishTexts;
    const TSalesVocabulary& w = ARussian ? TSalesVocabulary::Russian() : TSalesVocabulary::English();
    const std::vector<TSale> sales = MakeSalesRegister(AEndDate, ARows);
    // An empty vector when distinct comments are off, which the row loop tests for.
    const std::vector<QString> distinct = ADistinctComments ? MakeDistinctComments(ARows) : std::vector<QString>();
    // The C API takes a char path, so the name is converted with Qt's file-name encoding.
    const QByteArray fileName = QFile::encodeName(AFileName);
    lxw_workbook* book = workbook_new(fileName.constData());
    if (!book)
        throw std::runtime_error("Cannot write \"" + AFileName.toStdString() + "\"");
    lxw_worksheet* sheet = workbook_add_worksheet(book, t.Sheet);

    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    format_set_font_size(title, 14);
    lxw_format* caption = workbook_add_format(book);
    format_set_bold(caption);
    format_set_align(caption, LXW_ALIGN_CENTER);
    format_set_border(caption, LXW_BORDER_THIN);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, t.DateFormat);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, t.MoneyFormat);
    lxw_format* totalText = workbook_add_format(book);
    format_set_bold(totalText);
    lxw_format* totalMoney = workbook_add_format(book);
    format_set_bold(totalMoney);
    format_set_num_format(totalMoney, t.MoneyFormat);

    worksheet_write_string(sheet, TitleRow, 0, t.Title, title);
    // Captions merge columns 0-1, 2-3, 4-5 and 6-7 in the group row; columns 8 to 10 have no group
    // caption.
    for (int group = 0; group < 4; ++group)
        worksheet_merge_range(sheet, GroupRow, lxw_col_t(2 * group), GroupRow, lxw_col_t(2 * group + 1), t.Groups[group],
                              caption);
    for (int col = 0; col < w.Columns.size(); ++col)
        worksheet_write_string(sheet, NameRow, lxw_col_t(col), w.Columns[col].toUtf8().constData(), caption);

    // The returned QByteArray is a temporary that lives until the end of the write call, so its
    // constData stays valid for that call.
    const auto text = [](const QString& AText) { return AText.toUtf8(); };
    lxw_row_t row = FirstDataRow;
    double amountTotal = 0;
    double quantityTotal = 0;
    for (const TSale& s : sales) {
        lxw_datetime day = DateTimeOf(s.Date);
        worksheet_write_datetime(sheet, row, 0, &day, date);
        worksheet_write_number(sheet, row, 1, s.Amount, money);
        worksheet_write_string(sheet, row, 2, text(w.Regions[s.Region]).constData(), nullptr);
        worksheet_write_string(sheet, row, 3, text(w.Managers[s.Manager]).constData(), nullptr);
        worksheet_write_string(sheet, row, 4, text(w.Products[s.Product]).constData(), nullptr);
        worksheet_write_string(sheet, row, 5, text(w.Categories[CategoryOf(s.Product)]).constData(), nullptr);
        worksheet_write_string(sheet, row, 6, text(w.Channels[s.Channel]).constData(), nullptr);
        worksheet_write_string(sheet, row, 7, text(w.Payments[s.Payment]).constData(), nullptr);
        worksheet_write_string(sheet, row, 8, text(w.Cities[s.City]).constData(), nullptr);
        worksheet_write_number(sheet, row, 9, s.Quantity, nullptr);
        // Data row 4 is sale 0, and the distinct comments are indexed like the sales.
        const std::size_t index = std::size_t(row - FirstDataRow);
        if (!distinct.empty() && !distinct[index].isEmpty())
            worksheet_write_string(sheet, row, 10, text(distinct[index]).constData(), nullptr);
        else if (s.Comment >= 0)
            worksheet_write_string(sheet, row, 10, text(w.Comments[s.Comment]).constData(), nullptr);
        // Summed here so the total cells carry their result even before a spreadsheet recalculates
        // them.
        amountTotal += s.Amount;
        quantityTotal += s.Quantity;
        ++row;
    }
    const lxw_row_t lastDataRow = row - 1;
    // A1 notation counts from 1: with 100 sales the data runs over zero-based rows 4 to 103,
    // giving B5:B104.
    const std::string amountRange = "B" + std::to_string(FirstDataRow + 1) + ":B" + std::to_string(lastDataRow + 1);
    const std::string quantityRange = "J" + std::to_string(FirstDataRow + 1) + ":J" + std::to_string(lastDataRow + 1);
    worksheet_write_string(sheet, row, 0, t.Total, totalText);
    // SUBTOTAL with function 9 sums the range, skipping rows the autofilter hides.
    worksheet_write_formula_num(sheet, row, 1, ("=SUBTOTAL(9," + amountRange + ")").c_str(), totalMoney, amountTotal);
    worksheet_write_formula_num(sheet, row, 9, ("=SUBTOTAL(9," + quantityRange + ")").c_str(), totalText,
                                quantityTotal);

    worksheet_autofilter(sheet, NameRow, 0, lastDataRow, lxw_col_t(w.Columns.size() - 1));
    worksheet_freeze_panes(sheet, FirstDataRow, 0);
    worksheet_set_column(sheet, 0, 1, 13, nullptr);
    worksheet_set_column(sheet, 2, 8, 17, nullptr);
    worksheet_set_column(sheet, 9, 9, 11, nullptr);
    worksheet_set_column(sheet, 10, 10, 24, nullptr);
    // The file is only written here, so a failure to write shows up at close.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("Cannot write \"" + AFileName.toStdString() + "\"");
}
