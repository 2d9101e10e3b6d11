#pragma once

#include "Conversions.h"
#include "Finance.h"
#include "ScriptedUserLink.h"
#include "TestFormats.h"
#include "Workbook.h"
#include "XlsxBook.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

// A kernel that imports workbooks written by libxlsxwriter in the test. The settings step
// is declined, so the table stays as the import read it.
class ImportFixture : public testing::Test {
protected:
    using TCell = XlsxCell;

    ImportFixture()
    {
        Fin.SetUserLink(&User);
        Fin.SetFormat(TestFormats::UnitedStates());
        Fin.OnExcel = [this](TFinance*) {
            ++ExcelShown;
            return ExcelAnswer;
        };
        Fin.OnShowSettings = [](TFinance*) { return false; };
    }

    QString Path(const char* AName = "book.xlsx") const { return FDir.filePath(QString::fromLatin1(AName)); }

    // Writes a row of cells from a 1-based sheet row and column; an empty cell is skipped.
    static void WriteRow(lxw_worksheet* ASheet, int ARow, std::initializer_list<TCell> ACells,
                         lxw_format* AFormat = nullptr, int AFirstCol = 1)
    {
        WriteXlsxRow(ASheet, ARow, ACells, AFormat, AFirstCol);
    }

    // The range the search finds on the workbook's active sheet.
    THeaderData Search(const QString& AFileName)
    {
        Fin.XLApp = OpenWorkbook(AFileName, Fin.Format());
        Fin.SearchHeaderAndData();
        Fin.XLApp.reset();
        return Fin.HeaderData();
    }

    bool Import(const QString& AFileName) { return Fin.LoadFromFile(AFileName, nullptr); }

    QStringList Row(int ARow) const
    {
        if (ARow == 0)
            return Fin.InitialData.Header();
        QStringList cells;
        for (int col = 0; col < Fin.InitialData.CellCount(ARow); ++col)
            cells << Fin.InitialData.Cell(ARow, col).toString();
        return cells;
    }

    QTemporaryDir FDir;
    TScriptedUserLink User;
    TFinance Fin;
    int ExcelShown = 0;
    bool ExcelAnswer = true;
};

inline void ExpectRange(const THeaderData& AFound, int AHeaderTop, int AHeaderBottom, int ADataTop,
                        int ADataBottom, int AWidthLeft, int AWidthRight)
{
    EXPECT_EQ(AFound.HeaderTop, AHeaderTop);
    EXPECT_EQ(AFound.HeaderBottom, AHeaderBottom);
    EXPECT_EQ(AFound.DataTop, ADataTop);
    EXPECT_EQ(AFound.DataBottom, ADataBottom);
    EXPECT_EQ(AFound.WidthLeft, AWidthLeft);
    EXPECT_EQ(AFound.WidthRight, AWidthRight);
}
