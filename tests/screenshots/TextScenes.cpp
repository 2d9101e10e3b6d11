// Texts from the data as the window shows them: a register whose column and values hold "&"
// and markup.
#include "ScreenshotScenes.h"

#include "ScreenSteps.h"

#include "AppForms.h"
#include "Cluster.h"
#include "FilterButton.h"
#include "Finance.h"
#include "IniFile.h"
#include "MainForm.h"
#include "Parameter.h"
#include "pvConstants.h"
#include "ui_MainForm.h"

#include <QCursor>
#include <QFile>
#include <QTest>

namespace {

const QString DeptColumn = QStringLiteral("R&D Dept");

// The row of the Full Pivot Table that shows the cluster AName of AColumn; -1 when none does.
int PivotRowOf(int AColumn, const QString& AName)
{
    const std::vector<TParameter*>& used = Form1->FFin->Parameters();
    if (AColumn < 0 || AColumn >= int(used.size()))
        return -1;
    const std::vector<TCluster*>& shown = used[std::size_t(AColumn)]->Clusters;
    for (std::size_t row = 0; row < shown.size(); ++row)
        if (shown[row]->Name == AName)
            return int(row);
    return -1;
}

}  // namespace

void TScreenshotScenes::SnapTextsFromTheData()
{
    const QString data = FProjectFolder.filePath(QStringLiteral("R&D <b>Accounts.csv"));
    QFile file(data);
    if (!Check(file.open(QIODevice::WriteOnly), QStringLiteral("cannot write ") + data))
        return;
    file.write("Date,R&D Dept,Amount\r\n"
               "1/5/2024,AT&T,1200\r\n1/9/2024,<b>Bold</b>,800\r\n1/17/2024,Smith & Sons,450\r\n"
               "2/2/2024,AT&T,1500\r\n2/6/2024,<i>Italic</i> Ltd,300\r\n2/11/2024,<b>Bold</b>,650\r\n"
               "2/15/2024,Smith & Sons,700\r\n2/20/2024,AT&T,900\r\n");
    file.close();
    // The project gives the roles, so that nothing is asked.
    const QString project = FProjectFolder.filePath(QStringLiteral("R&D <b>Accounts.qlm"));
    {
        IniFile ini(project);
        ini.WriteString(SectionKernel, KeyFileName, data);
        ini.WriteString(SectionKernel, SMoney, QStringLiteral("Amount"));
        ini.WriteString(SectionKernel, STime, QStringLiteral("Date"));
        for (const QString& column : {QStringLiteral("Date"), DeptColumn})
            ini.WriteString(SectionColumns, column, QString());
        ini.UpdateFile();
    }
    AnswerDialogsOf([] { Form1->FUi->acOpen->trigger(); },
                    [&](QWidget* ADialog) { AnswerFileDialog(ADialog, project); });
    if (!Check(ShowsSource(project), QStringLiteral("the register of markup texts did not open")))
        return;
    const int column = PivotColumnOf(DeptColumn);
    const int bold = PivotRowOf(column, QStringLiteral("<b>Bold</b>"));
    const int telecom = PivotRowOf(column, QStringLiteral("AT&T"));
    if (!Check(bold >= 0 && telecom >= 0, QStringLiteral("the markup values have no cells")))
        return;

    // The user has read the tip and closes it.
    if (Form1->FUi->CalloutPanel1->isVisible())
        QTest::mouseClick(Form1->FUi->SpeedButton1, Qt::LeftButton);
    // The cell's value as the next filter, then the hover panel over another value.
    ClickPivotCell(bold, column);
    Check(Form1->FFilterCandidate && Form1->FFilterCandidate->Name == QLatin1String("<b>Bold</b>"),
          QStringLiteral("the markup value was not offered as a filter"));
    QTableView* grid = Form1->FUi->sgAnalysis;
    QTest::mouseMove(grid->viewport(), grid->visualRect(grid->model()->index(telecom, column)).center());
    Wait(1300);
    Snap(QStringLiteral("texts-from-the-data"));

    // The candidate's tool tip, once the pointer has rested on it.
    TFilterButton* candidate = Form1->FFilterSpeedButtons.back();
    const QPoint middle = candidate->rect().center();
    // Tool tips show over the active window only; the dialogs of the walk took that away.
    Form1->activateWindow();
    Wait(200);
    QCursor::setPos(candidate->mapToGlobal(middle));
    QTest::mouseMove(candidate, middle);
    Wait(1500);
    Snap(QStringLiteral("texts-from-the-data-tool-tip"));
}
