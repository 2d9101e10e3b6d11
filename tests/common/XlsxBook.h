#pragma once

#include <QFile>
#include <QString>

#include <xlsxwriter.h>

#include <initializer_list>
#include <stdexcept>
#include <variant>

// A workbook written by libxlsxwriter for a test; Close() writes the file.
class XlsxBook {
public:
    explicit XlsxBook(const QString& AFileName, bool AConstantMemory = false) : FFileName(AFileName)
    {
        lxw_workbook_options options = {};
        options.constant_memory = AConstantMemory ? LXW_TRUE : LXW_FALSE;
        FBook = workbook_new_opt(QFile::encodeName(AFileName).constData(), &options);
        if (!FBook)
            throw std::runtime_error("cannot create " + AFileName.toStdString());
    }
    ~XlsxBook()
    {
        if (FBook)
            workbook_close(FBook);
    }
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    lxw_worksheet* AddSheet(const char* AName = nullptr) { return workbook_add_worksheet(FBook, AName); }
    // A format showing numbers by the given number-format string.
    lxw_format* NumberFormat(const char* AFormat)
    {
        lxw_format* format = workbook_add_format(FBook);
        format_set_num_format(format, AFormat);
        return format;
    }
    lxw_workbook* Book() { return FBook; }
    const QString& FileName() const { return FFileName; }

    void Close()
    {
        if (FBook && workbook_close(FBook) != LXW_NO_ERROR)
            throw std::runtime_error("cannot write " + FFileName.toStdString());
        FBook = nullptr;
    }

private:
    QString FFileName;
    lxw_workbook* FBook = nullptr;
};

// A cell of a row written by WriteXlsxRow: nothing, a text or a number.
using XlsxCell = std::variant<std::monostate, const char*, double>;

// Writes cells from a 1-based sheet row and column; an empty cell is skipped.
inline void WriteXlsxRow(lxw_worksheet* ASheet, int ARow, std::initializer_list<XlsxCell> ACells,
                         lxw_format* AFormat = nullptr, int AFirstCol = 1)
{
    int col = AFirstCol - 1;
    for (const XlsxCell& cell : ACells) {
        if (const auto* text = std::get_if<const char*>(&cell); text && **text)
            worksheet_write_string(ASheet, lxw_row_t(ARow - 1), lxw_col_t(col), *text, AFormat);
        else if (const auto* number = std::get_if<double>(&cell))
            worksheet_write_number(ASheet, lxw_row_t(ARow - 1), lxw_col_t(col), *number, AFormat);
        ++col;
    }
}
