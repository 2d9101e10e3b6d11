#include "ScreenSteps.h"

#include "AppForms.h"
#include "FileDialogInput.h"
#include "MainForm.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {

// A click on the tab of ATabs that shows APage.
void ClickTab(QTabWidget* ATabs, QWidget* APage)
{
    const int index = ATabs->indexOf(APage);
    if (index < 0) {
        std::fprintf(stderr, "no tab %s\n", qPrintable(APage->objectName()));
        return;
    }
    QTabBar* bar = ATabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

}  // namespace

void ShowFullScreenSize(QWidget* AWindow)
{
    AWindow->setGeometry(QApplication::primaryScreen()->availableGeometry());
    AWindow->show();
    AWindow->activateWindow();
    if (!QTest::qWaitForWindowExposed(AWindow))
        std::fprintf(stderr, "the window was not shown\n");
}

QPushButton* ConfirmButton(QWidget* ADialog)
{
    const auto buttons = ADialog->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->isDefault())
            return button;
    for (QPushButton* button : buttons)
        if (button->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
            return button;
    return nullptr;
}

void Wait(int AMilliseconds)
{
    QTest::qWait(AMilliseconds);
}

int PivotColumnHeaded(const QString& AHeader)
{
    const QAbstractItemModel* model = Form1->FUi->sgAnalysis->model();
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString() == AHeader)
            return column;
    return -1;
}

void ClickPivotCell(int ARow, int AColumn)
{
    QTableView* grid = Form1->FUi->sgAnalysis;
    const QModelIndex cell = grid->model()->index(ARow, AColumn);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

void ClickPivotHeader(int AColumn)
{
    QHeaderView* header = Form1->FUi->sgAnalysis->horizontalHeader();
    const QPoint middle(header->sectionViewportPosition(AColumn) + header->sectionSize(AColumn) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

void ClickViewTab(const char* APage)
{
    QTabWidget* tabs = Form1->FUi->TabControl1;
    ClickTab(tabs, tabs->findChild<QWidget*>(QLatin1String(APage)));
}

void ShowDialogTab(QWidget* ADialog, const char* APage)
{
    auto* page = ADialog->findChild<QWidget*>(QLatin1String(APage));
    for (QTabWidget* tabs : ADialog->findChildren<QTabWidget*>())
        if (page && tabs->indexOf(page) >= 0) {
            ClickTab(tabs, page);
            return;
        }
    std::fprintf(stderr, "%s has no tab %s\n", qPrintable(ADialog->objectName()), APage);
}

void AnswerFileDialog(QWidget* ADialog, const QString& AFileName)
{
    auto* dialog = qobject_cast<QFileDialog*>(ADialog);
    if (!dialog) {
        std::fprintf(stderr, "%s is no file dialog\n", qPrintable(ADialog->objectName()));
        return;
    }
    ChooseFile(*dialog, AFileName);
}
