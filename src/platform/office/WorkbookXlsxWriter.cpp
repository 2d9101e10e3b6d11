#include "WorkbookXlsxWriter.h"

#include "OfficeError.h"
#include "ReportWorkbook.h"

#include <QBuffer>
#include <QFile>

#include <xlsxwriter.h>

#include <list>
#include <map>
#include <utility>

namespace {

// A libxlsxwriter workbook for the length of one write; closing it writes the file.
class XlsxFile {
public:
    explicit XlsxFile(const QString& AFileName)
    {
        FBook = workbook_new(QFile::encodeName(AFileName).constData());
        if (!FBook)
            RaiseOfficeError(QStringLiteral("the workbook cannot be created"));
    }
    ~XlsxFile()
    {
        if (FBook)
            workbook_close(FBook);
    }
    XlsxFile(const XlsxFile&) = delete;
    XlsxFile& operator=(const XlsxFile&) = delete;

    void WriteSheet(const ReportWorksheet& ASheet, bool AActive);
    void Close()
    {
        const lxw_error result = workbook_close(FBook);
        FBook = nullptr;
        Check(result, QStringLiteral("writing the file"));
    }

private:
    void Check(lxw_error AResult, const QString& AWhat) const
    {
        if (AResult != LXW_NO_ERROR) {
            RaiseOfficeError(QStringLiteral("%1 failed: %2").arg(AWhat, QString::fromUtf8(lxw_strerror(AResult))));
        }
    }
    void WritePicture(lxw_worksheet* ASheet, const ReportWorksheet& ASource, const ReportPicture& APicture);
    // The cell's font and number format; none for a plain text.
    lxw_format* CellFormat(const ReportCell& ACell);

    lxw_workbook* FBook = nullptr;
    // One format per pair of bold font and number format, shared by the cells alike.
    std::map<std::pair<bool, QString>, lxw_format*> FFormats;
    // libxlsxwriter may read the pictures' bytes only when the workbook is closed.
    std::list<QByteArray> FPictureBytes;
};

void XlsxFile::WriteSheet(const ReportWorksheet& ASheet, bool AActive)
{
    lxw_worksheet* sheet = workbook_add_worksheet(FBook, ASheet.Name().toUtf8().constData());
    if (!sheet)
        RaiseOfficeError(QStringLiteral("the sheet name \"%1\" was refused").arg(ASheet.Name()));
    const QString where = QStringLiteral("writing sheet \"%1\"").arg(ASheet.Name());
    for (const auto& [col, width] : ASheet.ColumnWidths())
        Check(worksheet_set_column(sheet, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr), where);
    for (const auto& [row, height] : ASheet.RowHeights())
        Check(worksheet_set_row(sheet, lxw_row_t(row - 1), height, nullptr), where);
    for (const auto& [at, cell] : ASheet.Cells()) {
        const auto row = lxw_row_t(at.first - 1);
        const auto col = lxw_col_t(at.second - 1);
        lxw_format* format = CellFormat(cell);
        const QString cellWhere = QStringLiteral("%1, cell %2").arg(where, CellAddress(at.first, at.second));
        if (cell.Text.isEmpty())
            Check(worksheet_write_blank(sheet, row, col, format), cellWhere);
        else if (cell.Number)
            Check(worksheet_write_number(sheet, row, col, cell.Number->Value, format), cellWhere);
        else
            Check(worksheet_write_string(sheet, row, col, cell.Text.toUtf8().constData(), format), cellWhere);
    }
    for (const ReportPicture& picture : ASheet.Pictures())
        WritePicture(sheet, ASheet, picture);
    const auto selectedRow = lxw_row_t(ASheet.SelectedRow() - 1);
    const auto selectedCol = lxw_col_t(ASheet.SelectedCol() - 1);
    worksheet_set_selection(sheet, selectedRow, selectedCol, selectedRow, selectedCol);
#ifdef TAVRISOL_HAVE_TOP_LEFT_CELL
    if (ASheet.ScrollRow() > 1)
        worksheet_set_top_left_cell(sheet, lxw_row_t(ASheet.ScrollRow() - 1), 0);
#endif
    if (AActive)
        worksheet_activate(sheet);
}

lxw_format* XlsxFile::CellFormat(const ReportCell& ACell)
{
    const QString numberFormat = ACell.Number ? ACell.Number->Format : QString();
    if (!ACell.Bold && numberFormat.isEmpty())
        return nullptr;
    lxw_format*& format = FFormats[{ACell.Bold, numberFormat}];
    if (!format) {
        format = workbook_add_format(FBook);
        if (ACell.Bold)
            format_set_bold(format);
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.toUtf8().constData());
    }
    return format;
}

void XlsxFile::WritePicture(lxw_worksheet* ASheet, const ReportWorksheet& ASource, const ReportPicture& APicture)
{
    QByteArray& bytes = FPictureBytes.emplace_back();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString where = QStringLiteral("writing the picture on sheet \"%1\" at cell %2")
                              .arg(ASource.Name(), CellAddress(APicture.Row, APicture.Col));
    if (!APicture.Image.save(&buffer, "PNG"))
        RaiseOfficeError(QStringLiteral("%1 failed: it cannot be encoded as PNG").arg(where));
    Check(worksheet_insert_image_buffer(ASheet, lxw_row_t(APicture.Row - 1), lxw_col_t(APicture.Col - 1),
                                        reinterpret_cast<const unsigned char*>(bytes.constData()),
                                        size_t(bytes.size())),
          where);
}

}  // namespace

void WriteXlsx(const ReportWorkbook& ABook, const QString& AFileName)
{
    XlsxFile file(AFileName);
    for (int i = 1; i <= ABook.SheetCount(); ++i)
        file.WriteSheet(ABook.Sheet(i), &ABook.Sheet(i) == &ABook.ActiveSheet());
    file.Close();
}
