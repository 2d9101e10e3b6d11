#include "Finance.h"

#include "Conversions.h"
#include "IniFile.h"
#include "KernelUserLink.h"
#include "SheetTexts.h"
#include "Workbook.h"
#include "pvConstants.h"

#include <optional>

namespace {

// The format probe looks at the data rows kept before this one only.
constexpr int ProbedRows = 100;

// Frees the open workbook on every way out of the import.
class TWorkbookRelease {
public:
    explicit TWorkbookRelease(std::unique_ptr<Workbook>& AWorkbook) : FWorkbook(AWorkbook) {}
    ~TWorkbookRelease() { FWorkbook.reset(); }
    TWorkbookRelease(const TWorkbookRelease&) = delete;
    TWorkbookRelease& operator=(const TWorkbookRelease&) = delete;

private:
    std::unique_ptr<Workbook>& FWorkbook;
};

}  // namespace

bool TFinance::LoadFromExcelFile(const QString& AFileName, QObject* AForm)
{
    XLApp = OpenWorkbook(AFileName, FFormat);
    std::optional<TBusyCursor> busy(std::in_place, UserLink(), AForm);
    const TWorkbookRelease release(XLApp);
    SearchHeaderAndData();
    if (IsExcelDialogRequired()) {
        // Without a handler there is nobody to ask: the range found stands.
        if (OnExcel && !OnExcel(this)) {
            FHideFileCanBeOpenedMsg = true;
            return false;
        }
        // The dialog may have changed the cursor.
        busy.reset();
        busy.emplace(UserLink(), AForm);
    }
    return ReadExcelHeader();
}

bool TFinance::IsExcelDialogRequired() const
{
    return !FIniFile || FIniFile->ReadInteger(SectionHeaderData, KeyDataBottom, -1) != -1;
}

bool TFinance::ReadExcelHeader()
{
    const Workbook& book = *XLApp;
    const THeaderData& range = FHeaderData;
    const int width = std::max(0, range.WidthRight - range.WidthLeft + 1);
    QStringList names;
    FColIndexes.clear();
    if (range.HeaderBottom == -1) {
        for (int k = 0; k < width; ++k) {
            names.append(QString());
            FColIndexes.push_back(range.WidthLeft + k);
        }
    } else {
        // A horizontal merge in the bottom header row makes one header column.
        for (int col = range.WidthLeft; col <= range.WidthRight;) {
            names.append(book.GetStringFromCell(range.HeaderBottom, col));
            FColIndexes.push_back(col);
            const TXlsCellRange merge = book.CellMergedBounds(range.HeaderBottom, col);
            col += merge.Right - merge.Left + 1;
        }
        // Each upper row adds the text of the cell or merge above each header column, also
        // when that merge begins further left: every column under a group names the group.
        for (int row = range.HeaderBottom - 1; row >= range.HeaderTop; --row) {
            for (qsizetype k = 0; k < names.size(); ++k) {
                const TXlsCellRange merge = book.CellMergedBounds(row, FColIndexes[std::size_t(k)]);
                for (int col = merge.Left; col <= merge.Right; ++col) {
                    const QString text = book.GetStringFromCell(row, col);
                    if (text.isEmpty())
                        continue;
                    if (!names[k].isEmpty())
                        names[k] += QStringLiteral(", ");
                    names[k] += text;
                }
            }
        }
    }
    const int rows = std::max(0, range.DataBottom - range.DataTop + 1);
    InitialData.Reset(names, int(names.size()), rows);
    return ReadExcelData();
}

bool TFinance::ReadExcelData()
{
    const Workbook& book = *XLApp;
    const int width = InitialData.Width();
    std::vector<bool> dateColumns(std::size_t(width), false);
    const auto noValueId = InitialData.Intern(NoValueCell);

    // True when every cell of the row holds NoValueCell (also for a row without cells).
    const auto IsMarkerRow = [&](int ARow) {
        for (int k = 0; k < width; ++k) {
            if (InitialData.CellId(ARow, k) != noValueId)
                return false;
        }
        return true;
    };

    int i = 1;
    bool rowOpen = false;  // row i exists, emptied or fresh
    for (int sheetRow = FHeaderData.DataTop; sheetRow <= FHeaderData.DataBottom; ++sheetRow) {
        if (!rowOpen) {
            InitialData.AppendRow();
            rowOpen = true;
        }
        bool blank = true;
        for (int k = 0; k < width; ++k) {
            const int col = FColIndexes[std::size_t(k)];
            int format = -1;
            const TCellValue value = book.GetCellValue(sheetRow, col, format);
            const bool isNumber = value.Kind == TCellKind::Number;
            if (i < ProbedRows && format != -1 && isNumber) {
                if (Workbook::IsDateFormat(book.FormatString(format))) {
                    dateColumns[std::size_t(k)] = true;
                } else if (i == 1) {
                    double plain = 0;
                    if (!TryStrToFloat(book.GetStringFromCell(sheetRow, col), FFormat, plain))
                        FMoneyIndex = k;
                }
            }
            QString text;
            if (isNumber && dateColumns[std::size_t(k)])
                text = DateTimeToStr(book.SerialToDate(value.Number), FFormat);
            else if (isNumber)
                text = FloatToStr(value.Number, FFormat);
            else if (value.Kind != TCellKind::Empty)
                text = book.GetStringFromCell(sheetRow, col);
            if (!text.isEmpty()) {
                InitialData.SetCell(i, k, text);
                blank = blank && TrimBlanks(text).isEmpty();
            } else if (k > 0 && InitialData.CellId(i, 0) == noValueId) {
                InitialData.SetCellId(i, k, noValueId);
            } else {
                InitialData.SetCellId(i, k, TStringTable::EmptyId);
            }
        }
        if (!blank && !IsMarkerRow(i)) {
            ++i;
            rowOpen = false;
        }
    }
    InitialData.SetRowCount(i);
    return true;
}
