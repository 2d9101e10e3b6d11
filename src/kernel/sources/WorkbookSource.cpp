#include "Finance.h"

#include "Conversions.h"
#include "IniFile.h"
#include "KernelUserLink.h"
#include "LoadRefusal.h"
#include "SheetTexts.h"
#include "Workbook.h"
#include "pvConstants.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The format probe looks at the data rows kept before this one only.
constexpr int ProbedRows = 100;
// The last column of a sheet's grid (.xlsx and .xlsb; .xls grids are narrower).
constexpr int LastSheetColumn = 16384;
// The most cells a sheet range may span (a gigabyte of cell ids): a hostile sheet whose range
// covers the whole grid is refused instead of exhausting the memory.
constexpr std::size_t MaxTableCells = std::size_t(1) << 28;
const QString Separator = QStringLiteral(", ");

// The non-empty texts of the cells of a row from column ALeft to ARight, joined by ", ".
QString JoinedCellTexts(const Workbook& ABook, int ARow, int ALeft, int ARight)
{
    QString joined;
    for (int col = ABook.NextColInRow(ARow, ALeft - 1); col > 0 && col <= ARight; col = ABook.NextColInRow(ARow, col)) {
        const QString text = ABook.GetStringFromCell(ARow, col);
        if (text.isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += Separator;
        joined += text;
    }
    return joined;
}

// The table's ids of long cell texts, found by their buffer. A shared string reaches every
// cell that shows it as one implicitly shared QString, so a few large strings used by many
// cells are hashed and compared once each instead of once per cell, which made the import
// cost the cells times the strings' length. Each text is kept here, so its buffer can be
// neither freed nor changed while the memo lasts; short texts are interned as they come.
class TLongTextIds {
public:
    explicit TLongTextIds(TStringTable& ATable) : FTable(ATable) {}

    TStringTable::TTextId Intern(const QString& AText)
    {
        if (AText.size() < MinLength)
            return FTable.Intern(AText);
        const auto found = FIds.constFind(AText.constData());
        if (found != FIds.cend() && found->first.size() == AText.size())
            return found->second;
        const TStringTable::TTextId id = FTable.Intern(AText);
        FIds.insert(AText.constData(), {AText, id});
        return id;
    }

private:
    static constexpr qsizetype MinLength = 64;
    TStringTable& FTable;
    QHash<const QChar*, std::pair<QString, TStringTable::TTextId>> FIds;
};

QString NoTableOnSheet(const Workbook& ABook)
{
    return QStringLiteral("No table was found on the sheet \"%1\".").arg(ABook.SheetName(ABook.ActiveSheet()));
}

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
        // The busy cursor would override every cursor of the range dialog: the user works
        // there with the normal ones, and the busy cursor comes back once it is answered.
        busy.reset();
        if (OnExcel) {
            if (!OnExcel(this)) {
                FHideFileCanBeOpenedMsg = true;
                return false;
            }
        } else if (!FTableFound) {
            // Nobody to choose another range: the search's answer, that there is none, stands.
            throw TLoadRefusal(NoTableOnSheet(*XLApp));
        }
        busy.emplace(UserLink(), AForm);
    }
    ReadExcelHeader();
    if (InitialData.RowCount() < 2 || InitialData.Width() == 0) {
        throw TLoadRefusal(FTableFound ? QStringLiteral("The rows read from the sheet \"%1\" hold no table.")
                                             .arg(XLApp->SheetName(XLApp->ActiveSheet()))
                                       : NoTableOnSheet(*XLApp));
    }
    return true;
}

bool TFinance::IsExcelDialogRequired() const
{
    return !FIniFile || FIniFile->ReadInteger(SectionHeaderData, KeyDataBottom, -1) != -1;
}

bool TFinance::ReadExcelHeader()
{
    const Workbook& book = *XLApp;
    const THeaderData& range = FHeaderData;
    // No cell lies outside the sheet's grid: a range reaching past it (from a project or the
    // dialog) reads the grid only.
    const int left = std::max(range.WidthLeft, 1);
    const int right = std::min(range.WidthRight, LastSheetColumn);
    QStringList names;
    FColIndexes.clear();
    if (range.HeaderBottom == -1) {
        for (int col = left; col <= right; ++col) {
            names.append(QString());
            FColIndexes.push_back(col);
        }
    } else {
        // A horizontal merge in the bottom header row makes one header column.
        for (int col = left; col <= right;) {
            names.append(book.GetStringFromCell(range.HeaderBottom, col));
            FColIndexes.push_back(col);
            const TXlsCellRange merge = book.CellMergedBounds(range.HeaderBottom, col);
            col += merge.Right - merge.Left + 1;
        }
        // Each upper row adds the text of the cell or merge above each header column, also
        // when that merge begins further left: every column under a group names the group.
        // Rows outside the sheet hold nothing to add.
        const int lowest = std::min(range.HeaderBottom - 1, book.RowCount());
        for (int row = lowest; row >= std::max(range.HeaderTop, 1); --row) {
            TXlsCellRange group;  // read once for all the header columns under it
            QString groupText;
            for (qsizetype k = 0; k < names.size(); ++k) {
                const TXlsCellRange merge = book.CellMergedBounds(row, FColIndexes[std::size_t(k)]);
                if (k == 0 || !(merge == group)) {
                    group = merge;
                    groupText = JoinedCellTexts(book, row, merge.Left, merge.Right);
                }
                if (groupText.isEmpty())
                    continue;
                if (!names[k].isEmpty())
                    names[k] += Separator;
                names[k] += groupText;
            }
        }
    }
    const int rows = std::max(0, std::min(range.DataBottom, book.RowCount()) - std::max(range.DataTop, 1) + 1);
    const int width = int(names.size());
    if (std::size_t(rows) * std::size_t(width) > MaxTableCells)
        RaiseWorkbookError(book.FileName(), TWorkbookFault::TooLarge,
                           QStringLiteral("the sheet range holds more than %1 cells, more than the program reads")
                               .arg(MaxTableCells));
    InitialData.Reset(names, width, width == 0 ? rows : rows);
    return ReadExcelData();
}

bool TFinance::ReadExcelData()
{
    const Workbook& book = *XLApp;
    const int width = InitialData.Width();
    std::vector<bool> dateColumns(std::size_t(width), false);
    const auto noValueId = InitialData.Intern(NoValueCell);

    // The header column that reads each sheet column of the range; -1 for the columns that a
    // name merged across several columns covers beyond its first.
    const int firstCol = width > 0 ? FColIndexes.front() : 1;
    const int lastCol = width > 0 ? FColIndexes.back() : 0;
    std::vector<int> headerColumn(std::size_t(lastCol - firstCol + 1), -1);
    for (int k = 0; k < width; ++k)
        headerColumn[std::size_t(FColIndexes[std::size_t(k)] - firstCol)] = k;

    // True when every cell of the row holds NoValueCell (also for a row without cells).
    const auto IsMarkerRow = [&](int ARow) {
        for (int k = 0; k < width; ++k) {
            if (InitialData.CellId(ARow, k) != noValueId)
                return false;
        }
        return true;
    };

    // The texts of the cells the sheet stores in a row, by header column; a cell it does
    // not store reads empty, so a sparse row costs only its own cells.
    std::vector<std::pair<int, QString>> texts;
    TLongTextIds longTexts(InitialData);
    int i = 1;
    bool rowOpen = false;  // row i exists, emptied or fresh
    const int lastRow = std::min(FHeaderData.DataBottom, book.RowCount());
    for (int sheetRow = std::max(FHeaderData.DataTop, 1); sheetRow <= lastRow; ++sheetRow) {
        texts.clear();
        bool blank = true;
        for (int col = book.NextColInRow(sheetRow, firstCol - 1); col > 0 && col <= lastCol;
             col = book.NextColInRow(sheetRow, col)) {
            const int k = headerColumn[std::size_t(col - firstCol)];
            if (k < 0)
                continue;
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
            if (text.isEmpty())
                continue;
            blank = blank && TrimBlanks(text).isEmpty();
            texts.emplace_back(k, std::move(text));
        }
        // A row of blanks is not stored; nothing of it was probed, as only numbers are.
        if (blank)
            continue;
        if (!rowOpen) {
            InitialData.AppendRow();
            rowOpen = true;
        }
        // A cell without a text is empty, or NoValueCell under a first cell holding exactly that.
        const bool marked = texts.front().first == 0 && texts.front().second == NoValueCell;
        for (int k = 0; k < width; ++k)
            InitialData.SetCellId(i, k, marked && k > 0 ? noValueId : TStringTable::EmptyId);
        for (const auto& [k, text] : texts)
            InitialData.SetCellId(i, k, longTexts.Intern(text));
        if (!IsMarkerRow(i)) {
            ++i;
            rowOpen = false;
        }
    }
    InitialData.SetRowCount(i);
    return true;
}
