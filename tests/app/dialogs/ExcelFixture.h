#pragma once

#include "DialogFixture.h"

#include "fExcel.h"

#include "Workbook.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <functional>
#include <initializer_list>

// The sheet range dialog on workbooks written by the test, opened and searched by the kernel
// as its workbook load does.
class ExcelFixture : public DialogFixture {
protected:
    ExcelFixture() : Excel(std::make_unique<TfmExcel>()) {}

    // Three sheets, the second active: "First" a small table from row 1; "Second" a title,
    // an empty row, the column names in row 3, 20 data rows and a total row; "Third" four
    // columns from row 1 with five data rows.
    QString WriteBook()
    {
        const QString file = Path("book.xlsx");
        XlsxBook book(file);
        WriteCountedRows(book.AddSheet("First"), {"A", "B"}, "a", 4);
        lxw_worksheet* second = book.AddSheet("Second");
        lxw_format* currency = book.NumberFormat("$#,##0.00");
        lxw_format* date = book.NumberFormat("m/d/yyyy");
        WriteXlsxRow(second, 1, {"Sales report"});
        WriteXlsxRow(second, 3, {"Region", "Amount", "Date"});
        for (int r = 4; r <= 23; ++r) {
            WriteXlsxRow(second, r, {r % 2 ? "North" : "South"});
            WriteXlsxRow(second, r, {1000.5 + r}, currency, 2);
            WriteXlsxRow(second, r, {45300.0 + r}, date, 3);
        }
        WriteXlsxRow(second, 24, {"Total", 20400.0});
        lxw_worksheet* third = book.AddSheet("Third");
        WriteXlsxRow(third, 1, {"X", "Y", "Z", "W"});
        for (int r = 2; r <= 6; ++r)
            WriteXlsxRow(third, r, {"x", double(r), "z", "w"});
        worksheet_activate(second);
        book.Close();
        return file;
    }

    // Two columns named in row 1, then rows 2 to ALastRow each holding AText and the row's
    // number.
    static void WriteCountedRows(lxw_worksheet* ASheet, std::initializer_list<XlsxCell> ANames, const char* AText,
                                 int ALastRow)
    {
        WriteXlsxRow(ASheet, 1, ANames);
        for (int r = 2; r <= ALastRow; ++r)
            WriteXlsxRow(ASheet, r, {AText, double(r)});
    }

    // The workbook open in the kernel and its active sheet searched, as OnExcel finds it.
    void Open(const QString& AFileName)
    {
        Fin->XLApp = OpenWorkbook(AFileName, Fin->Format());
        Fin->SearchHeaderAndData();
    }

    // The kernel's events as the program binds them for a load: the dialog answers OnExcel;
    // the settings step records the header read into AHeader and uses the first column.
    void BindLoadEvents(QStringList& AHeader)
    {
        Fin->OnExcel = [this](TFinance* AKernel) { return Excel->Execute(AKernel); };
        Fin->OnShowSettings = [&AHeader](TFinance* AKernel) {
            AHeader = AKernel->InitialData.Header();
            AKernel->Parameters() = {AKernel->ParametersInitial().front().get()};
            return true;
        };
    }

    bool Execute(std::function<void(TfmExcel&)> AInDialog)
    {
        WhenModal<TfmExcel>(std::move(AInDialog));
        return Excel->Execute(Fin.get());
    }

    static QSpinBox& Box(const TfmExcel& ADialog, const char* AName) { return Child<QSpinBox>(ADialog, AName); }

    // The six spin values: header top and bottom, data top and bottom, left and right.
    static QList<int> Shown(const TfmExcel& ADialog)
    {
        QList<int> values;
        for (const char* name : {"sbHeaderTop", "sbHeaderBottom", "sbDataTop", "sbDataBottom", "sbWidthLeft",
                                 "sbWidthRight"})
            values << Box(ADialog, name).value();
        return values;
    }

    static QList<int> Values(const THeaderData& ARange)
    {
        return {ARange.HeaderTop, ARange.HeaderBottom, ARange.DataTop, ARange.DataBottom, ARange.WidthLeft,
                ARange.WidthRight};
    }

    static THeaderData Range(const QList<int>& AValues)
    {
        return {AValues[0], AValues[1], AValues[2], AValues[3], AValues[4], AValues[5]};
    }

    static void Press(TfmExcel& ADialog, const char* AButton)
    {
        QTest::mouseClick(&Child<QPushButton>(ADialog, AButton), Qt::LeftButton);
    }

    std::unique_ptr<TfmExcel> Excel;
};
