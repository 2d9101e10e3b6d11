#include "Finance.h"

#include "Conversions.h"
#include "IniFile.h"
#include "KernelUserLink.h"
#include "LoadRefusal.h"
#include "ParallelRun.h"
#include "SheetTexts.h"
#include "SheetsWithTables.h"
#include "Workbook.h"
#include "pvConstants.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <exception>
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
template <typename TTexts>
class TLongTextIds {
public:
    explicit TLongTextIds(TTexts& ATexts) : FTexts(ATexts) {}

    TStringTable::TTextId Intern(const QString& AText)
    {
        if (AText.size() < MinLength)
            return FTexts.Intern(AText);
        const auto found = FIds.constFind(AText.constData());
        if (found != FIds.cend() && found->first.size() == AText.size())
            return found->second;
        const TStringTable::TTextId id = FTexts.Intern(AText);
        FIds.insert(AText.constData(), {AText, id});
        return id;
    }

private:
    static constexpr qsizetype MinLength = 64;
    TTexts& FTexts;
    QHash<const QChar*, std::pair<QString, TStringTable::TTextId>> FIds;
};

// The text a data cell gives, before it enters a pool: a string kept where the workbook keeps
// it, or one made for the cell; a number's text made once per value (Id then set already).
struct TCellText {
    int Column = 0;
    const QString* Stored = nullptr;
    QString Made;
    bool IsNumber = false;
    bool IsDate = false;
    std::uint64_t NumberBits = 0;
    TStringTable::TTextId Id = 0;
    bool HasId = false;

    const QString& Text() const { return Stored ? *Stored : Made; }
};

// The ids of the number texts a pool holds, by the number's bits: apart for the date columns,
// where a number reads as a date.
struct TNumberIds {
    QHash<std::uint64_t, TStringTable::TTextId> Numbers;
    QHash<std::uint64_t, TStringTable::TTextId> Dates;

    QHash<std::uint64_t, TStringTable::TTextId>& Of(bool AIsDate) { return AIsDate ? Dates : Numbers; }
    const QHash<std::uint64_t, TStringTable::TTextId>& Of(bool AIsDate) const { return AIsDate ? Dates : Numbers; }
};

// Sheet rows read at once, each range into a pool of its own, its rows written into the table
// where they would stand if no row were dropped.
struct TRowRange {
    int FirstSheetRow = 0;
    int LastSheetRow = 0;
    TTextPool Pool;
    int Rows = 0;
};

// The sheets a message names at most; more are shown as "…".
constexpr int MaxNamedSheets = 5;

// That the active sheet holds no table and, when others do, which ones and how to read them.
QString NoTableOnSheet(Workbook& ABook)
{
    const QString message = SNoTableOnSheet.arg(ABook.SheetName(ABook.ActiveSheet()));
    const QStringList others = OtherSheetsWithTables(ABook, MaxNamedSheets + 1);
    if (others.isEmpty())
        return message;
    QStringList named;
    for (const QString& name : others.mid(0, MaxNamedSheets))
        named << u'"' + name + u'"';
    if (others.size() > MaxNamedSheets)
        named << QStringLiteral("\u2026");
    return message + u' ' + SSheetsWithData.arg(named.join(QStringLiteral(", ")));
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
        // A workbook saved with a chart or a note in front opens the dialog on its first sheet
        // that holds a table.
        if (OnExcel && !FTableFound && ActivateFirstSheetWithTable(*XLApp))
            SearchSheet(XLApp->ActiveSheet());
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
        throw TLoadRefusal(FTableFound ? SRowsHoldNoTable.arg(XLApp->SheetName(XLApp->ActiveSheet()))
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
    std::vector<char> dateColumns(std::size_t(width), false);
    const auto noValueId = InitialData.Intern(NoValueCell);

    // The header column that reads each sheet column of the range; -1 for the columns that a
    // name merged across several columns covers beyond its first.
    const int firstCol = width > 0 ? FColIndexes.front() : 1;
    const int lastCol = width > 0 ? FColIndexes.back() : 0;
    std::vector<int> headerColumn(std::size_t(lastCol - firstCol + 1), -1);
    for (int k = 0; k < width; ++k)
        headerColumn[std::size_t(FColIndexes[std::size_t(k)] - firstCol)] = k;

    // The texts of the cells the sheet stores in a row, by header column; a cell it does
    // not store reads empty, so a sparse row costs only its own cells. The format probe looks
    // at the first rows kept (AKept is the row of InitialData the row would fill). ANumberIds
    // holds the ids of the number texts made before. True when the row holds nothing but
    // blanks.
    using TTexts = std::vector<TCellText>;
    const auto rowTexts = [&](int ASheetRow, int AKept, std::vector<TRowCell>& ACells, TTexts& ATexts,
                              const TNumberIds& ANumberIds) {
        book.RowCells(ASheetRow, ACells);
        ATexts.clear();
        bool blank = true;
        for (const TRowCell& cell : ACells) {
            if (cell.Col < firstCol)
                continue;
            if (cell.Col > lastCol)
                break;
            const int k = headerColumn[std::size_t(cell.Col - firstCol)];
            if (k < 0)
                continue;
            const bool isNumber = cell.Kind == TCellKind::Number;
            if (AKept < ProbedRows && cell.Format != -1 && isNumber) {
                if (Workbook::IsDateFormat(book.FormatString(cell.Format))) {
                    dateColumns[std::size_t(k)] = true;
                } else if (AKept == 1) {
                    double plain = 0;
                    if (!TryStrToFloat(book.DisplayedText(cell), FFormat, plain))
                        FMoneyIndex = k;
                }
            }
            TCellText text;
            text.Column = k;
            if (isNumber) {
                // A number's text never is blank; the same number in a column of the same kind
                // reads alike.
                const bool isDate = dateColumns[std::size_t(k)];
                text.IsNumber = true;
                text.IsDate = isDate;
                std::memcpy(&text.NumberBits, &cell.Number, sizeof(double));
                const auto known = ANumberIds.Of(isDate).constFind(text.NumberBits);
                if (known != ANumberIds.Of(isDate).cend()) {
                    text.Id = *known;
                    text.HasId = true;
                } else {
                    text.Made = isDate ? DateTimeToStr(book.SerialToDate(cell.Number), FFormat)
                                       : FloatToStr(cell.Number, FFormat);
                }
                blank = false;
            } else {
                if (cell.Kind == TCellKind::String && book.ShowsTextAsIs(cell.Format))
                    text.Stored = cell.Text;
                else if (cell.Kind != TCellKind::Empty)
                    text.Made = book.DisplayedText(cell);
                if (text.Text().isEmpty())
                    continue;
                blank = blank && TrimBlanks(text.Text()).isEmpty();
            }
            ATexts.push_back(std::move(text));
        }
        return blank;
    };
    // A cell without a text is empty, or NoValueCell under a first cell holding exactly that;
    // a row whose every cell is NoValueCell (also a row without cells) is not kept. Answers
    // whether the row is kept.
    const auto fillRow = [width](TTexts& ATexts, TStringTable::TTextId* ARow, const auto& ANoValueId,
                                 const auto& AIntern, TNumberIds& ANumberIds) {
        const TCellText& first = ATexts.front();
        const bool marked = first.Column == 0 && !first.IsNumber && first.Text() == NoValueCell;
        const TStringTable::TTextId noValue = marked ? ANoValueId() : TStringTable::EmptyId;
        for (int k = 0; k < width; ++k)
            ARow[k] = marked && k > 0 ? noValue : TStringTable::EmptyId;
        for (TCellText& text : ATexts) {
            if (!text.HasId) {
                text.Id = AIntern(text.Text());
                if (text.IsNumber)
                    ANumberIds.Of(text.IsDate).insert(text.NumberBits, text.Id);
            }
            ARow[text.Column] = text.Id;
        }
        // Only a row whose first cell holds NoValueCell can hold nothing else.
        return !marked || std::any_of(ARow, ARow + width, [noValue](TStringTable::TTextId AId) { return AId != noValue; });
    };

    std::vector<TRowCell> cells;
    TTexts texts;
    TNumberIds numberIds;
    std::vector<TStringTable::TTextId> row(static_cast<std::size_t>(width));
    TLongTextIds longTexts(InitialData);
    const auto intern = [&](const QString& AText) { return longTexts.Intern(AText); };
    int i = 1;
    const int lastRow = std::min(FHeaderData.DataBottom, book.RowCount());
    int sheetRow = std::max(FHeaderData.DataTop, 1);
    // The rows the format probe looks at go one by one: what they find decides how the rows
    // after them read (and number texts are not reused while date columns may still appear).
    for (; sheetRow <= lastRow && i < ProbedRows; ++sheetRow) {
        numberIds = TNumberIds();
        if (rowTexts(sheetRow, i, cells, texts, numberIds))
            continue;
        if (!fillRow(texts, row.data(), [noValueId] { return noValueId; }, intern, numberIds))
            continue;
        InitialData.AppendRow();
        std::copy(row.begin(), row.end(), InitialData.RowIds(i));
        ++i;
    }
    if (sheetRow <= lastRow)
        i = ReadExcelRowsAtOnce(sheetRow, lastRow, i, rowTexts, fillRow);
    InitialData.SetRowCount(i);
    return true;
}

// The rows after the probed ones, read on several threads, each range of rows into a pool of
// its own; the pools then join the table's in row order, so every text keeps the id of its
// first appearance, as if one thread had read the rows. Each range writes its rows straight
// into the table, which holds the cells once: the rows are moved up over the dropped ones
// afterwards. Answers the next row of the table.
template <typename TRowTextsMaker, typename TRowFiller>
int TFinance::ReadExcelRowsAtOnce(int AFirstSheetRow, int ALastSheetRow, int ANextRow, const TRowTextsMaker& ARowTexts,
                                  const TRowFiller& AFillRow)
{
    const auto width = std::size_t(InitialData.Width());
    const int sheetRows = ALastSheetRow - AFirstSheetRow + 1;
    const int rangeCount = std::clamp<int>(sheetRows / 4096, 1, int(4 * ParallelThreadCount()));
    std::vector<TRowRange> ranges(static_cast<std::size_t>(rangeCount));
    for (int r = 0; r < rangeCount; ++r) {
        ranges[std::size_t(r)].FirstSheetRow = AFirstSheetRow + int(std::int64_t(sheetRows) * r / rangeCount);
        ranges[std::size_t(r)].LastSheetRow = AFirstSheetRow + int(std::int64_t(sheetRows) * (r + 1) / rangeCount) - 1;
    }
    // The table row where a sheet row stands until the dropped rows are closed up.
    const auto placeOf = [&](int ASheetRow) { return ANextRow + (ASheetRow - AFirstSheetRow); };
    InitialData.SetRowCountForOverwrite(placeOf(ALastSheetRow) + 1);
    ParallelFor(ranges.size(), [&](std::size_t AIndex) {
        TRowRange& range = ranges[AIndex];
        TLongTextIds longTexts(range.Pool);
        const auto intern = [&](const QString& AText) { return longTexts.Intern(AText); };
        std::vector<TRowCell> cells;
        std::vector<TCellText> texts;
        TNumberIds numberIds;
        // NoValueCell enters the range's pool only when a row holds it.
        std::optional<TStringTable::TTextId> noValue;
        const auto noValueId = [&] {
            if (!noValue)
                noValue = range.Pool.Intern(NoValueCell);
            return *noValue;
        };
        for (int sheetRow = range.FirstSheetRow; sheetRow <= range.LastSheetRow; ++sheetRow) {
            if (ARowTexts(sheetRow, ProbedRows, cells, texts, numberIds))
                continue;
            if (AFillRow(texts, InitialData.RowIds(placeOf(range.FirstSheetRow) + range.Rows), noValueId, intern,
                         numberIds))
                ++range.Rows;
        }
        // The join finds the texts itself.
        range.Pool.ReleaseIndex();
    });

    std::vector<TTextPool> pools;
    pools.push_back(InitialData.ReleasePool());
    std::vector<std::size_t> firstIds{0, std::size_t(pools.front().Size())};
    for (TRowRange& range : ranges) {
        firstIds.push_back(firstIds.back() + std::size_t(range.Pool.Size()));
        pools.push_back(std::move(range.Pool));
    }
    TBufferVector<TStringTable::TTextId> ids;
    InitialData.AdoptPool(TTextPool::Join(pools, ids));
    std::vector<TTextPool>().swap(pools);
    ParallelFor(ranges.size(), [&](std::size_t AIndex) {
        const TRowRange& range = ranges[AIndex];
        const TStringTable::TTextId* const map = ids.data() + firstIds[AIndex + 1];
        TStringTable::TTextId* const cells = InitialData.RowIds(placeOf(range.FirstSheetRow));
        for (std::size_t k = 0; k < std::size_t(range.Rows) * width; ++k)
            cells[k] = map[cells[k]];
    });
    int next = ANextRow;
    for (const TRowRange& range : ranges) {
        // Never further down than the range's own place, so the rows not yet moved stay whole.
        std::memmove(InitialData.RowIds(next), InitialData.RowIds(placeOf(range.FirstSheetRow)),
                     std::size_t(range.Rows) * width * sizeof(TStringTable::TTextId));
        next += range.Rows;
    }
    return next;
}
