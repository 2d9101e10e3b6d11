// The example sales workbook meets the header search's main cases: a title, an empty row,
// merged group cells over the names, an autofilter, currency amounts, dates, a total row.
#include "ImportFixture.h"

#include "SalesWorkbook.h"

namespace {

using ExampleWorkbook = ImportFixture;

TEST_F(ExampleWorkbook, TheEnglishAndRussianExamplesImportWhole)
{
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "ru" : "en");
        WriteSalesWorkbook(Path(), russian, QDate(2026, 6, 30), 300);
        Fin.SetHeaderData(THeaderData());
        Fin.SetMoneyIndex(-1);
        Import(Path());
        ExpectRange(Fin.HeaderData(), 3, 4, 5, 304, 1, 11);
        ASSERT_EQ(Fin.InitialData.RowCount(), 301);
        const QStringList names = Row(0);
        ASSERT_EQ(names.size(), 11);
        EXPECT_EQ(names[0], russian ? "Дата, Продажа" : "Date, Sale");
        EXPECT_EQ(names[1], russian ? "Сумма, Продажа" : "Amount, Sale");
        EXPECT_EQ(names[8], russian ? "Город" : "City");
        EXPECT_EQ(Fin.MoneyIndex(), 1);
        TDateTime date = 0;
        EXPECT_TRUE(TryStrToDate(Fin.InitialData.Cell(1, 0), Fin.Format(), date)) << Fin.InitialData.Cell(1, 0).toString().toStdString();
        double amount = 0;
        EXPECT_TRUE(TryStrToFloat(Fin.InitialData.Cell(300, 1), Fin.Format(), amount));
    }
}

}  // namespace
