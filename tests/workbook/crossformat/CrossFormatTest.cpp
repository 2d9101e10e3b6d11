#include "TestFormats.h"
#include "Workbook.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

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

// Everything the import reads from a workbook, one line per fact: sheet names, the active
// sheet, the date system, and for every cell with a value or in a merged range its value,
// displayed text, date test and merged range; then the autofilter.
QStringList Snapshot(const QString& AFileName)
try {
    const auto book = OpenWorkbook(AFileName, TestFormats::UnitedStates());
    QStringList lines;
    lines << QStringLiteral("active %1, 1904 %2").arg(book->ActiveSheet()).arg(book->Is1904());
    for (int s = 1; s <= book->SheetCount(); ++s) {
        book->SetActiveSheet(s);
        lines << QStringLiteral("sheet %1").arg(book->SheetName(s));
        for (int r = 1; r <= book->RowCount(); ++r) {
            for (int c = 1; c <= book->ColCount(); ++c) {
                int format = -1;
                const TCellValue value = book->GetCellValue(r, c, format);
                const TXlsCellRange merged = book->CellMergedBounds(r, c);
                const bool inMerge = merged != TXlsCellRange{r, c, r, c};
                if (value.Kind == TCellKind::Empty && !inMerge)
                    continue;
                QString line = QStringLiteral("R%1C%2 %3 \"%4\"").arg(r).arg(c).arg(ValueText(value),
                                                                                book->GetStringFromCell(r, c));
                if (value.Kind == TCellKind::Number && Workbook::IsDateFormat(book->FormatString(format)))
                    line += QStringLiteral(" date");
                if (inMerge)
                    line += QStringLiteral(" merged R%1C%2:R%3C%4")
                                .arg(merged.Top).arg(merged.Left).arg(merged.Bottom).arg(merged.Right);
                lines << line;
            }
        }
        if (const auto filter = book->AutoFilterRange())
            lines << QStringLiteral("autofilter R%1C%2:R%3C%4")
                         .arg(filter->Top).arg(filter->Left).arg(filter->Bottom).arg(filter->Right);
    }
    return lines;
} catch (const WorkbookError& e) {
    return {QString::fromStdString(e.what())};
}

// The fixtures' own differences: the .xlsx of "issues" was saved with one more sheet, and
// the .xls of "merged_range" with its first sheet active.
QStringList WithoutKnownDifferences(const QString& ABase, QStringList ALines)
{
    if (ABase == QStringLiteral("issues")) {
        const qsizetype from = ALines.indexOf(QStringLiteral("sheet spc_chrs"));
        qsizetype to = from + 1;
        while (from >= 0 && to < ALines.size() && !ALines[to].startsWith(QStringLiteral("sheet ")))
            ++to;
        if (from >= 0)
            ALines.remove(from, to - from);
    }
    if (ABase == QStringLiteral("merged_range"))
        ALines.removeFirst();
    return ALines;
}

}  // namespace

TEST(CrossFormat, EveryReaderAnswersLikeTheOoxmlReader)
{
    const char* workbooks[] = {"date", "date_1904", "issues", "merged_range", "merge_cells",
                               "any_sheets", "issue127", "picture"};
    for (const char* name : workbooks) {
        const QString base = QString::fromLatin1(name);
        const QStringList expected = WithoutKnownDifferences(base, Snapshot(Fixture(base + QStringLiteral(".xlsx"))));
        ASSERT_GT(expected.size(), 1) << name;
        for (const char* extension : {".xls", ".xlsb"}) {
            const QString file = Fixture(base + QLatin1String(extension));
            if (!QFile::exists(file))
                continue;  // not every workbook was saved in every format
            SCOPED_TRACE((base + QLatin1String(extension)).toStdString());
            EXPECT_EQ(WithoutKnownDifferences(base, Snapshot(file)).join(u'\n').toStdString(),
                      expected.join(u'\n').toStdString());
        }
    }
}
