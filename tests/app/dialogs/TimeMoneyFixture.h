#pragma once

#include "DialogFixture.h"

#include "fTimeMoney.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <vector>

// The Options dialog on kernels loaded from small tables; its language list comes from a
// translations folder of the test's own.
class TimeMoneyFixture : public DialogFixture {
protected:
    TimeMoneyFixture()
    {
        QDir(Dir.path()).mkdir(QStringLiteral("Translations"));
        Options = std::make_unique<TfmTimeMoney>(nullptr, Path(QStringLiteral("Translations")),
                                                 TestFormats::UnitedStates());
    }

    // Twelve sales: a date column, two number columns (money candidates), two text columns
    // with few values and one of unique identifiers.
    QString WriteSales()
    {
        QStringList lines{QStringLiteral("Date;Region;Amount;Quantity;Manager;Id")};
        const char* regions[] = {"North", "South", "East"};
        const char* managers[] = {"Ann", "Bob", "Cid", "Dee"};
        for (int i = 0; i < 12; ++i) {
            lines << QStringLiteral("1/%1/2024;%2;%3;%4;%5;ID-%6")
                         .arg(i + 1)
                         .arg(QLatin1String(regions[i % 3]))
                         .arg(10.25 + i * 10)
                         .arg(i % 5 + 1)
                         .arg(QLatin1String(managers[i % 4]))
                         .arg(i + 1);
        }
        return WriteCsv(QStringLiteral("sales.csv"), lines);
    }

    // Loads a file into the kernel, its settings asked through the real Options dialog, in
    // which AInDialog acts and presses a button.
    bool Load(const QString& AFileName, std::function<void(TfmTimeMoney&)> AInDialog)
    {
        Fin->OnShowSettings = [this](TFinance* AKernel) { return Options->ShowSettings(AKernel); };
        Fin->OnExcel = [](TFinance*) { return true; };
        WhenModal<TfmTimeMoney>(std::move(AInDialog));
        return Fin->LoadFromFile(AFileName, nullptr);
    }

    // The Options action's showing of the dialog for the kernel.
    bool ShowOptions(std::function<void(TfmTimeMoney&)> AInDialog)
    {
        WhenModal<TfmTimeMoney>(std::move(AInDialog));
        return Options->ShowSettings(Fin.get());
    }

    // Loads the sales with the first settings as the dialog proposes them.
    void LoadSales()
    {
        ASSERT_TRUE(Load(WriteSales(), [](TfmTimeMoney& ADialog) { Press(ADialog, "btOK"); }));
    }

    static void Press(TfmTimeMoney& ADialog, const char* AButton)
    {
        QTest::mouseClick(&Child<QPushButton>(ADialog, AButton), Qt::LeftButton);
    }

    static QStringList Items(const QComboBox& AList)
    {
        QStringList items;
        for (int i = 0; i < AList.count(); ++i)
            items << AList.itemText(i);
        return items;
    }

    // The items of the column list, each with "+" when checked, "-" when not.
    static QStringList Columns(const TfmTimeMoney& ADialog)
    {
        const auto& list = Child<QListWidget>(ADialog, "lbParameters");
        QStringList items;
        for (int i = 0; i < list.count(); ++i)
            items << (list.item(i)->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"))
                         + list.item(i)->text();
        return items;
    }

    static QListWidgetItem* ColumnItem(const TfmTimeMoney& ADialog, const QString& AName)
    {
        const auto& list = Child<QListWidget>(ADialog, "lbParameters");
        const QList<QListWidgetItem*> found = list.findItems(AName, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    static QStringList Names(const std::vector<TParameter*>& AParameters)
    {
        QStringList names;
        for (const TParameter* parameter : AParameters)
            names << parameter->Name;
        return names;
    }

    // Clicks a cell of a grid as the user does.
    static void ClickCell(QTableView& AGrid, int ARow, int AColumn)
    {
        const QModelIndex index = AGrid.model()->index(ARow, AColumn);
        AGrid.scrollTo(index);
        QTest::mouseClick(AGrid.viewport(), Qt::LeftButton, {}, AGrid.visualRect(index).center());
    }

    std::unique_ptr<TfmTimeMoney> Options;
};
