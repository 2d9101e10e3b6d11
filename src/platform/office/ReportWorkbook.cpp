/*
 * Holds a workbook's sheets in tab order, the active sheet and the counter for default names. Each
 * sheet sits behind a unique_ptr, so references to sheets stay valid when sheets are inserted;
 * sheets call back into the workbook to check names and to become active. Sheet indices are
 * 1-based, and a bad index or name throws OfficeError.
 */
#include "ReportWorkbook.h"

#include "OfficeError.h"

#include <algorithm>
#include <utility>

ReportWorkbook::ReportWorkbook(FormatSettings AFormat) : FFormat(std::move(AFormat))
{
    FSheets.push_back(std::unique_ptr<ReportWorksheet>(new ReportWorksheet(*this, NewSheetName())));
    // The first sheet is active from the start, so FActive points to a sheet from construction on.
    FActive = FSheets.front().get();
}

ReportWorkbook::~ReportWorkbook() = default;

ReportWorksheet& ReportWorkbook::Sheet(int AIndex)
{
    // Reuses the const overload's range check instead of repeating it.
    return const_cast<ReportWorksheet&>(std::as_const(*this).Sheet(AIndex));
}

const ReportWorksheet& ReportWorkbook::Sheet(int AIndex) const
{
    if (AIndex < 1 || AIndex > SheetCount()) {
        RaiseOfficeError(QStringLiteral("The workbook has no sheet %1: it has %2.")
                             .arg(AIndex)
                             .arg(SheetCount()));
    }
    // Index 1 maps to FSheets[0].
    return *FSheets[size_t(AIndex - 1)];
}

ReportWorksheet& ReportWorkbook::Sheet(const QString& AName)
{
    ReportWorksheet* sheet = FindSheet(AName);
    if (!sheet)
        RaiseOfficeError(QStringLiteral("The workbook has no sheet named \"%1\".").arg(AName));
    return *sheet;
}

ReportWorksheet& ReportWorkbook::AddSheetAfter(const ReportWorksheet& ASheet)
{
    const auto at = std::find_if(FSheets.begin(), FSheets.end(),
                                 [&](const auto& ASheetHere) { return ASheetHere.get() == &ASheet; });
    // Only a sheet held by this workbook can be the anchor.
    if (at == FSheets.end())
        RaiseOfficeError(QStringLiteral("The sheet \"%1\" belongs to another workbook.").arg(ASheet.Name()));
    // The constructor is private to the sheet's friends, so make_unique cannot reach it.
    auto added = std::unique_ptr<ReportWorksheet>(new ReportWorksheet(*this, NewSheetName()));
    FActive = added.get();
    // NewSheetName only reads FSheets, so the iterator found above is still valid for the insert.
    FSheets.insert(at + 1, std::move(added));
    return *FActive;
}

void ReportWorkbook::SetScrollRow(int ARow)
{
    // The row is checked as a cell of column 1, so it must lie between 1 and the sheet's row
    // limit.
    FActive->CheckCell(ARow, 1);
    FActive->FScrollRow = ARow;
}

ReportWorksheet* ReportWorkbook::FindSheet(const QString& AName) const
{
    for (const auto& sheet : FSheets) {
        if (sheet->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return sheet.get();
    }
    return nullptr;
}

QString ReportWorkbook::NewSheetName()
{
    QString name;
    do {
        // The search ignores case, so taken numbers are skipped: if Sheet1 was renamed "sheet2",
        // the next new sheet is Sheet3. The counter never goes back.
        name = QStringLiteral("Sheet%1").arg(FNextSheetNumber++);
    } while (FindSheet(name));
    return name;
}

QString ReportWorkbook::SheetNameProblem(const QString& AName, const ReportWorksheet* ASheet) const
{
    if (AName.isEmpty())
        return QStringLiteral("a sheet name cannot be empty");
    if (AName.size() > MaxSheetNameLength) {
        return QStringLiteral("a sheet name has at most %1 characters, this one has %2")
            .arg(MaxSheetNameLength)
            .arg(AName.size());
    }
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    for (const QChar c : AName) {
        if (forbidden.contains(c))
            return QStringLiteral("a sheet name cannot contain any of the characters %1").arg(forbidden);
        // The category test also catches tabs and line ends.
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("a sheet name cannot contain control characters");
    }
    if (AName.startsWith(u'\'') || AName.endsWith(u'\''))
        return QStringLiteral("a sheet name cannot begin or end with an apostrophe");
    // A match on ASheet itself is no clash, so a sheet may keep its name or change only its case.
    const ReportWorksheet* other = FindSheet(AName);
    if (other && other != ASheet)
        return QStringLiteral("the workbook already has a sheet named \"%1\"").arg(other->Name());
    return {};
}
