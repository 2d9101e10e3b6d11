#include "TestFormats.h"
#include "Workbook.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <map>

namespace {

QString Fixture(const QString& AName)
{
    return QStringLiteral(TAVRISOL_FIXTURES "/workbooks/") + AName;
}

QString ValueText(const TCellValue& AValue)
{
    switch (AValue.Kind) {
    // Text formats store 15 significant digits, binary ones the whole double.
    case TCellKind::Number: return QString::number(AValue.Number, 'g', 15);
    case TCellKind::String: return u'\'' + AValue.Text;
    case TCellKind::Boolean: return AValue.Number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case TCellKind::Error: return u'!' + AValue.Text;
    case TCellKind::Empty: break;
    }
    return {};
}

// Everything the import reads from a workbook: the sheet names in order, the active sheet
// and the date system; then for each sheet, in name order, every cell with a value or in a
// merged range with its value, displayed text, date test and merged range, and the autofilter.
struct TSnapshot {
    QStringList Sheets;
    QString Active;
    bool Date1904 = false;
    std::map<QString, QStringList> Contents;
    QString Error;

    std::string Text() const
    {
        QStringList lines{Error, Sheets.join(u", "), QStringLiteral("active %1, 1904 %2").arg(Active).arg(Date1904)};
        for (const auto& [name, content] : Contents)
            lines << QStringLiteral("sheet ") + name << content;
        return lines.join(u'\n').toStdString();
    }
};

QStringList SheetContent(const Workbook& ABook)
{
    QStringList lines;
    for (int r = 1; r <= ABook.RowCount(); ++r) {
        for (int c = 1; c <= ABook.ColCount(); ++c) {
            int format = -1;
            const TCellValue value = ABook.GetCellValue(r, c, format);
            const TXlsCellRange merged = ABook.CellMergedBounds(r, c);
            const bool inMerge = merged != TXlsCellRange{r, c, r, c};
            if (value.Kind == TCellKind::Empty && !inMerge)
                continue;
            QString line = QStringLiteral("R%1C%2 %3 \"%4\"").arg(r).arg(c).arg(ValueText(value),
                                                                            ABook.GetStringFromCell(r, c));
            if (value.Kind == TCellKind::Number && Workbook::IsDateFormat(ABook.FormatString(format)))
                line += QStringLiteral(" date");
            if (inMerge)
                line += QStringLiteral(" merged R%1C%2:R%3C%4")
                            .arg(merged.Top).arg(merged.Left).arg(merged.Bottom).arg(merged.Right);
            lines << line;
        }
    }
    if (const auto filter = ABook.AutoFilterRange())
        lines << QStringLiteral("autofilter R%1C%2:R%3C%4")
                     .arg(filter->Top).arg(filter->Left).arg(filter->Bottom).arg(filter->Right);
    return lines;
}

TSnapshot Snapshot(const QString& AFileName)
{
    TSnapshot snapshot;
    try {
        const auto book = OpenWorkbook(AFileName, TestFormats::UnitedStates());
        snapshot.Active = book->SheetName(book->ActiveSheet());
        snapshot.Date1904 = book->Is1904();
        for (int s = 1; s <= book->SheetCount(); ++s) {
            snapshot.Sheets << book->SheetName(s);
            book->SetActiveSheet(s);
            snapshot.Contents[book->SheetName(s)] = SheetContent(*book);
        }
    } catch (const WorkbookError& e) {
        snapshot.Error = QString::fromStdString(e.what());
    }
    return snapshot;
}

// The fixtures' own differences: the .xlsx of "issues" was saved with one more sheet and
// the .xlsb with its sheets in another order; the .xls of "merged_range" with its first
// sheet active.
TSnapshot WithoutKnownDifferences(const QString& ABase, TSnapshot ASnapshot)
{
    if (ABase == QStringLiteral("issues")) {
        ASnapshot.Sheets.removeAll(QStringLiteral("spc_chrs"));
        ASnapshot.Contents.erase(QStringLiteral("spc_chrs"));
        ASnapshot.Sheets.sort();
    }
    if (ABase == QStringLiteral("merged_range"))
        ASnapshot.Active.clear();
    return ASnapshot;
}

}  // namespace

TEST(CrossFormat, EveryReaderAnswersLikeTheOoxmlReader)
{
    const char* workbooks[] = {"date", "date_1904", "issues", "merged_range", "merge_cells",
                               "any_sheets", "issue127", "picture"};
    for (const char* name : workbooks) {
        const QString base = QString::fromLatin1(name);
        const TSnapshot expected = WithoutKnownDifferences(base, Snapshot(Fixture(base + QStringLiteral(".xlsx"))));
        ASSERT_FALSE(expected.Sheets.isEmpty()) << expected.Error.toStdString();
        for (const char* extension : {".xls", ".xlsb"}) {
            const QString file = Fixture(base + QLatin1String(extension));
            if (!QFile::exists(file))
                continue;  // not every workbook was saved in every format
            SCOPED_TRACE((base + QLatin1String(extension)).toStdString());
            EXPECT_EQ(WithoutKnownDifferences(base, Snapshot(file)).Text(), expected.Text());
        }
    }
}
