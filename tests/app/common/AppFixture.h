#pragma once

#include "AppForms.h"
#include "Cluster.h"
#include "FileDialogInput.h"
#include "FilterButton.h"
#include "Finance.h"
#include "IniFile.h"
#include "MainForm.h"
#include "ModalDialog.h"
#include "Parameter.h"
#include "RightClick.h"
#include "pvConstants.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

// Test failures show texts as texts.
inline void PrintTo(const QString& AText, std::ostream* AStream)
{
    *AStream << '"' << AText.toStdString() << '"';
}

// The real program's forms on the offscreen platform, with preferences in a folder of the
// test's own and the options back at their defaults.
class AppFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           Folder.filePath(QStringLiteral("settings")));
        ResetTextTable();
        CurrentLanguage = QStringLiteral("English");
        ShareForOthers = 0.025;
        OpenLastAutomatic = false;
        HideHints = false;
        CreateForms(QString());
    }

    void TearDown() override
    {
        SettingsAnswerer.stop();
        EndWaitingModalAnswers();
        DestroyForms();
    }

    // A file of the test's folder holding the lines (UTF-8, CR LF).
    QString WriteFile(const QString& AName, const QStringList& ALines) const
    {
        const QString path = Folder.filePath(AName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ALines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        return path;
    }

    // A project over a data file with the columns the user would choose in the Options
    // dialog (an empty name for "Do not use"): opening it asks nothing. It stores no column
    // widths, so the grid keeps its own.
    QString WriteProject(const QString& AName, const QString& ADataFile, const QString& ATime,
                         const QString& AMoney, const QStringList& AUsed) const
    {
        const QString path = Folder.filePath(AName);
        IniFile project(path);
        project.WriteString(SectionKernel, KeyFileName, ADataFile);
        if (!AMoney.isEmpty())
            project.WriteString(SectionKernel, SMoney, AMoney);
        if (!ATime.isEmpty())
            project.WriteString(SectionKernel, STime, ATime);
        for (const QString& column : AUsed)
            project.WriteString(SectionColumns, column, QString());
        project.UpdateFile();
        return path;
    }

    // A small sales register of ten rows over two months, with a date, an amount and two
    // text columns.
    QString WriteSales() const
    {
        return WriteFile(QStringLiteral("Sales.csv"),
                         {"Date,Region,Manager,Amount",
                          "1/5/2024,North,Ann,100.50",  "1/9/2024,South,Bob,200",
                          "1/17/2024,North,Bob,50",     "1/30/2024,East,Ann,75.25",
                          "2/2/2024,South,Cid,300",     "2/6/2024,North,Ann,20",
                          "2/11/2024,East,Bob,130",     "2/15/2024,South,Ann,60",
                          "2/20/2024,North,Cid,90",     "2/27/2024,West,Bob,10"});
    }

    // The sales register opened through a project: Date as time, Amount as money.
    void OpenSales()
    {
        const QString project = WriteProject(QStringLiteral("Sales.qlm"), WriteSales(),
                                             QStringLiteral("Date"), QStringLiteral("Amount"),
                                             {"Date", "Region", "Manager"});
        Form1->OpenData(project, QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
    }

    // Answers the next modal dialog or message box once it shows: AAnswer gets the widget.
    static void AnswerNextModal(std::function<void(QWidget*)> AAnswer)
    {
        AnswerNext<QWidget>(std::move(AAnswer));
    }

    // The text table and the messages in ALanguage, from the language file the build writes,
    // for the forms made next (the forms themselves stay English: the test's folder holds no
    // language files for them to find).
    static void UseTextsOf(const QString& ALanguage)
    {
        ResetTextTable();
        TranslateConstants(IniFile(QStringLiteral(TAVRISOL_TRANSLATIONS_DIR "/") + ALanguage + QStringLiteral(".txt")));
    }

    TFinance& Kernel() const { return *Form1->FFin; }
    Ui::TForm1& Ui() const { return *Form1->FUi; }

    QTemporaryDir Folder;
    // Answers the Options dialog while it runs (AnswerSettings).
    QTimer SettingsAnswerer;

    // The sales register opened through a project with Date as time, Amount as money and
    // the given used columns.
    void OpenSalesUsing(const QStringList& AUsed)
    {
        const QString project = WriteProject(QStringLiteral("Sales.qlm"), WriteSales(), QStringLiteral("Date"),
                                             QStringLiteral("Amount"), AUsed);
        Form1->OpenData(project, QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
    }

    // What a grid's model gives for a cell and for a column header.
    static QString CellText(const QTableView* AGrid, int ARow, int AColumn)
    {
        return AGrid->model()->index(ARow, AColumn).data().toString();
    }
    static QString HeaderText(const QTableView* AGrid, int AColumn)
    {
        return AGrid->model()->headerData(AColumn, Qt::Horizontal).toString();
    }

    // The main window shown on the offscreen screen, so that its widgets have their sizes; in
    // its normal state, so that tests can size it (a first start shows it maximized).
    void ShowForm() const
    {
        Form1->showNormal();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form1, GenerousWaitMs));
    }

    // The used column of the open kernel named AName.
    TParameter* UsedColumn(const QString& AName) const
    {
        for (TParameter* parameter : Kernel().Parameters())
            if (parameter->Name == AName)
                return parameter;
        ADD_FAILURE() << "no used column " << AName.toStdString();
        return nullptr;
    }

    // The shown cluster of a used column named AName.
    TCluster* ShownCluster(const QString& AColumn, const QString& AName) const
    {
        if (TParameter* parameter = UsedColumn(AColumn))
            for (TCluster* cluster : parameter->Clusters)
                if (cluster->Name == AName)
                    return cluster;
        ADD_FAILURE() << "no shown cluster " << AName.toStdString() << " in " << AColumn.toStdString();
        return nullptr;
    }

    // The Full Pivot Table's text of a cell.
    QString PivotCell(int ARow, int AColumn) const { return CellText(Ui().sgAnalysis, ARow, AColumn); }

    // A mouse click on a cell of the Full Pivot Table (the window must be shown).
    void ClickPivotCell(int ARow, int AColumn) const
    {
        QTableView* grid = Ui().sgAnalysis;
        const QModelIndex index = grid->model()->index(ARow, AColumn);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // The texts of the filter bar's buttons, from left to right.
    QStringList FilterButtonTexts() const
    {
        QStringList texts;
        for (const TFilterButton* button : Form1->FFilterSpeedButtons)
            texts << button->LiteralText();
        return texts;
    }

    // ---- Opening and saving ----

    // Answers the Options dialog of every source opened from now on as a user would: these
    // columns chosen as time and money (an empty name for "Do not use"), the used columns
    // checked and the others not, then OK; AAccept false presses Cancel instead.
    void AnswerSettings(const QString& ATime, const QString& AMoney, const QStringList& AUsed,
                        bool AAccept = true)
    {
        SettingsAnswerer.disconnect();
        QObject::connect(&SettingsAnswerer, &QTimer::timeout, [=, this] {
            QWidget* dialog = QApplication::activeModalWidget();
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (box && box->parentWidget() && box->parentWidget()->objectName() == QLatin1String("fmTimeMoney")) {
                // The dialog refused the answer: the test's columns do not fit the source.
                ADD_FAILURE() << "the Options dialog said: " << box->text().toStdString();
                SettingsAnswerer.stop();
                box->button(QMessageBox::Ok)->click();
                QTimer::singleShot(0, box->parentWidget(), [dialog = box->parentWidget()] {
                    if (auto* options = qobject_cast<QDialog*>(dialog))
                        options->reject();
                });
                return;
            }
            if (!dialog || dialog->objectName() != QLatin1String("fmTimeMoney") || !dialog->isVisible())
                return;
            const bool chosen = AAccept && ChooseColumns(dialog, ATime, AMoney, AUsed);
            dialog->findChild<QPushButton*>(chosen ? QStringLiteral("btOK") : QStringLiteral("btCancel"))->click();
        });
        SettingsAnswerer.start(5);
    }

    // What a user does in the Options dialog to choose these columns: the two roles, then the
    // used columns checked and dragged into this order, the others unchecked. False, with a
    // failure, when the source has no such column, or when the dialog keeps a column checked
    // that AUsed leaves out: a time or money column that is checked (every column of a table
    // of fewer than seven rows is, at first) stays checked, so AUsed must name it.
    static bool ChooseColumns(QWidget* ADialog, const QString& ATime, const QString& AMoney,
                              const QStringList& AUsed)
    {
        const auto choose = [ADialog](const char* AList, const QString& AColumn) {
            auto* list = ADialog->findChild<QComboBox*>(QLatin1String(AList));
            const int index = AColumn.isEmpty() ? 0 : list->findText(AColumn);
            list->setCurrentIndex(index);
            return index >= 0;
        };
        if (!choose("cbTime", ATime) || !choose("cbMoney", AMoney)) {
            ADD_FAILURE() << "no candidate " << ATime.toStdString() << " or " << AMoney.toStdString();
            return false;
        }
        auto* columns = ADialog->findChild<QListWidget*>(QStringLiteral("lbParameters"));
        for (int i = 0; i < AUsed.size(); ++i) {
            const QList<QListWidgetItem*> found = columns->findItems(AUsed[i], Qt::MatchExactly);
            if (found.isEmpty()) {
                ADD_FAILURE() << "no column " << AUsed[i].toStdString();
                return false;
            }
            columns->insertItem(i, columns->takeItem(columns->row(found.first())));
        }
        bool chosen = true;
        for (int i = 0; i < columns->count(); ++i) {
            QListWidgetItem* item = columns->item(i);
            const bool used = AUsed.contains(item->text());
            item->setCheckState(used ? Qt::Checked : Qt::Unchecked);
            if (!used && item->checkState() == Qt::Checked) {
                ADD_FAILURE() << "the Options dialog keeps " << item->text().toStdString() << " checked";
                chosen = false;
            }
        }
        return chosen;
    }

    // The sales register's columns as the Options dialog would set them.
    void AnswerSalesSettings()
    {
        AnswerSettings(QStringLiteral("Date"), QStringLiteral("Amount"), {"Date", "Region", "Manager"});
    }

    // The forms made anew, as at a new start of the program with ASource on its command line;
    // AEditStore changes the preferences store in between, as a user might edit it.
    static void RestartForms(const QString& ASource = QString(),
                             const std::function<void(QSettings&)>& AEditStore = {})
    {
        DestroyForms();
        if (AEditStore)
            AEditStore(*PreferencesFile());
        CreateForms(ASource);
    }

    // Answers the next modal dialog of class TDialog once it shows (other modal dialogs are
    // left to other answers), so that answers to a chain of dialogs can wait side by side.
    template <typename TDialog>
    static void AnswerNext(std::function<void(TDialog*)> AAnswer)
    {
        WhenModal<TDialog>([AAnswer](TDialog& ADialog) { AAnswer(&ADialog); });
    }

    // Answers the next file dialog with AFileName, or cancels it when AFileName is empty;
    // AInspect sees the dialog first.
    static void AnswerFileDialog(const QString& AFileName, std::function<void(QFileDialog*)> AInspect = {})
    {
        AnswerNext<QFileDialog>([AFileName, AInspect](QFileDialog* ADialog) {
            if (AInspect)
                AInspect(ADialog);
            if (AFileName.isEmpty()) {
                ADialog->reject();
                return;
            }
            ChooseFile(*ADialog, AFileName);
        });
    }

    // Answers the next message box with AButton and records its text in AText.
    static void AnswerMessageBox(QMessageBox::StandardButton AButton, QString* AText = nullptr)
    {
        AnswerNext<QMessageBox>([AButton, AText](QMessageBox* ABox) {
            if (AText)
                *AText = ABox->text();
            ABox->button(AButton)->click();
        });
    }

    // Waits until ACondition holds and answers whether it did, within the time a busy
    // machine may take.
    static bool WaitFor(const std::function<bool()>& ACondition)
    {
        return QTest::qWaitFor(ACondition, GenerousWaitMs);
    }

    // ---- Selecting as the user does (the window must be shown) ----

    // A click on the Full Pivot Table's cell of a shown cluster, which selects it.
    void ClickCluster(const TCluster* ACluster) const
    {
        ASSERT_TRUE(ACluster && ACluster->Parameter);
        const auto& used = Kernel().Parameters();
        const auto& shown = ACluster->Parameter->Clusters;
        ClickPivotCell(int(std::find(shown.begin(), shown.end(), ACluster) - shown.begin()),
                       int(std::find(used.begin(), used.end(), ACluster->Parameter) - used.begin()));
        ASSERT_EQ(Form1->SelectedCluster(), ACluster);
    }
    void ClickCluster(const QString& AColumn, const QString& AName) const { ClickCluster(ShownCluster(AColumn, AName)); }

    // A click on an item of a shown menu.
    static void ClickMenuItem(QMenu& AMenu, QAction& AItem)
    {
        ASSERT_TRUE(AMenu.isVisible());
        QTest::mouseClick(&AMenu, Qt::LeftButton, {}, AMenu.actionGeometry(&AItem).center());
    }

    // A click on an item of a menu of the menu bar, the menu opened by a click on its title.
    static void ClickMenuBarItem(QMenu* AMenu, QAction* AItem)
    {
        QMenuBar* bar = Form1->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(AMenu->menuAction()).center());
        ASSERT_TRUE(WaitFor([AMenu] { return AMenu->isVisible(); }));
        const QRect item = AMenu->actionGeometry(AItem);
        ASSERT_TRUE(item.isValid());
        QTest::mouseClick(AMenu, Qt::LeftButton, {}, item.center());
    }

    // A click on the Full Pivot Table's header of a used column, which selects the column.
    void ClickColumnHeader(const QString& AColumn) const
    {
        const auto& used = Kernel().Parameters();
        const int column = int(std::find(used.begin(), used.end(), UsedColumn(AColumn)) - used.begin());
        ASSERT_LT(column, int(used.size()));
        QTableView* grid = Ui().sgAnalysis;
        grid->scrollTo(grid->model()->index(0, column));
        QHeaderView* header = grid->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 20, header->height() / 2));
    }

    // A click on the filter bar's button AIndex (0 is "All" or "Clear filters"), or on its
    // last one.
    void ClickFilterButton(int AIndex) const
    {
        ASSERT_LT(AIndex, int(Form1->FFilterSpeedButtons.size()));
        QTest::mouseClick(Form1->FFilterSpeedButtons[std::size_t(AIndex)], Qt::LeftButton);
    }
    void ClickLastFilterButton() const { ClickFilterButton(int(Form1->FFilterSpeedButtons.size()) - 1); }

    // A key pressed in the main window once the user has brought it to the front: without a
    // window manager a dialog that closed keeps the keyboard focus, and the window counts as
    // active all the same (the dialog is its child), so activateWindow() would do nothing.
    static void PressInWindow(Qt::Key AKey, Qt::KeyboardModifiers AModifiers)
    {
        Form1->windowHandle()->requestActivate();
        EXPECT_TRUE(WaitFor([] { return QGuiApplication::focusWindow() == Form1->windowHandle(); }));
        QTest::keyClick(Form1, AKey, AModifiers);
    }

    // The preferences store as a user editing it by hand sees it.
    static std::unique_ptr<QSettings> PreferencesFile()
    {
        return std::make_unique<QSettings>(QStringLiteral("Tavrisol"), QStringLiteral("Pivot Table"));
    }

    // Presses a dialog's push button by its object name.
    static void ClickDialogButton(QWidget* ADialog, const char* AButton)
    {
        QPushButton* button = ADialog->findChild<QPushButton*>(QString::fromLatin1(AButton));
        ASSERT_NE(button, nullptr) << AButton;
        button->click();
    }

    // ---- What the screen shows ----

    // The window's pixels where the chart stands, once the window has laid itself out and
    // painted.
    static QImage ShownChart()
    {
        ProcessEventRounds();
        Form1->repaint();
        const QWidget* chart = Form1->Chart();
        const QPoint corner = chart->mapTo(Form1, QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(Form1->winId(), corner.x(), corner.y(), chart->width(), chart->height())
            .toImage();
    }

    // Two pictures of the same things: every pixel alike but for the smoothing of edges,
    // which a part painted anew may round otherwise.
    static bool LooksAlike(const QImage& AFirst, const QImage& ASecond)
    {
        if (AFirst.size() != ASecond.size())
            return false;
        const QImage second = ASecond.convertToFormat(AFirst.format());
        constexpr int Tolerance = 8;
        for (int y = 0; y < AFirst.height(); ++y)
            for (int x = 0; x < AFirst.width(); ++x) {
                const QColor a = AFirst.pixelColor(x, y);
                const QColor b = second.pixelColor(x, y);
                if (std::abs(a.red() - b.red()) > Tolerance || std::abs(a.green() - b.green()) > Tolerance
                    || std::abs(a.blue() - b.blue()) > Tolerance)
                    return false;
            }
        return true;
    }
};
