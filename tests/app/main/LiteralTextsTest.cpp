// Texts from the data, file names and what the user typed, wherever the window and its dialogs
// show them: as they are, never as rich text, never with "&" taken as a shortcut marker.
#include "AppFixture.h"

#include "FilterButton.h"
#include "PivotChart.h"
#include "UrlOpener.h"
#include "XlsxBook.h"
#include "fDataError.h"

#include <QChartView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPieSeries>
#include <QPieSlice>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolTip>
#include <QWindow>

#include <QtMath>

namespace {

// The department column's name and its two clusters hold "&" or a tag. Each is both written into
// the CSV and expected back, so any shortcut or rich-text handling shows up as a mismatch.
const QString Dept = QStringLiteral("R&D Dept");
const QString Bold = QStringLiteral("<b>Bold</b>");
const QString Telecom = QStringLiteral("AT&T");

// What a label shows: its text, or what that text renders to when the label takes it for
// rich text.
QString LabelShows(const QLabel* ALabel)
{
    // A plain-text label, or an auto-format label whose text Qt does not take for rich text, shows
    // its text as it is. Otherwise the text is rendered through a QTextDocument, so "<b>Bold</b>"
    // in a rich label comes back as "Bold" and fails the comparison.
    const Qt::TextFormat format = ALabel->textFormat();
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(ALabel->text())))
        return ALabel->text();
    QTextDocument document;
    document.setHtml(ALabel->text());
    return document.toPlainText();
}

// What a button or a menu item shows: "&&" as "&", while a single "&" is not shown but marks
// the next letter as the shortcut.
QString MnemonicShows(const QString& AText)
{
    QString shown;
    // Each "&" followed by another character is dropped and that character kept. "R&&D" gives
    // "R&D", "AT&T" gives "ATT", and a trailing "&" stays. An unescaped text therefore loses its
    // "&" here.
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (AText[i] == u'&' && i + 1 < AText.size())
            ++i;
        shown += AText[i];
    }
    return shown;
}

// The tool tip on screen; empty when none shows.
QString ToolTipShows()
{
    // The tool tip is found among the top-level widgets by the object name of Qt's tool tip label.
    // It is read through LabelShows, so a tip taken for rich text yields its rendered text.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            return LabelShows(static_cast<QLabel*>(widget));
    return {};
}

// The pointer comes to rest at APos of AWidget, which shows its tool tip.
void RestPointer(QWidget* AWidget, const QPoint& APos)
{
    // The ToolTip help event, sent directly with the local and global position, asks the widget
    // for its tool tip at once rather than after the pointer has rested.
    QTest::mouseMove(AWidget, APos);
    QHelpEvent rest(QEvent::ToolTip, APos, AWidget->mapToGlobal(APos));
    QApplication::sendEvent(AWidget, &rest);
}

class LiteralTextsTest : public AppFixture {
protected:
    // The register of a department's customers, in a project whose name holds "&", a tag and
    // the caption's "[*]", opened from the command line as the program starts.
    void StartWithProject()
    {
        // The name holds "&", a tag and "[*]", the caption's placeholder for the modified mark.
        // The rows give two clusters in the department column: AT&T (100 + 300) and <b>Bold</b>
        // (200 + 50 = 250).
        const QString data = WriteFile(QStringLiteral("R&D <b>Sales [*].csv"),
                                       {"Date,R&D Dept,Amount", "1/5/2024,AT&T,100", "1/9/2024,<b>Bold</b>,200",
                                        "2/2/2024,AT&T,300", "2/6/2024,<b>Bold</b>,50"});
        Project = WriteProject(QStringLiteral("R&D <b>Sales [*].qlm"), data, QStringLiteral("Date"),
                               QStringLiteral("Amount"), {"Date", Dept});
        // The window is sized and shown so that grid cells and the chart have the geometry the
        // pointer events below need.
        RestartForms(Project);
        Form1->resize(1200, 800);
        Form1->show();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1, GenerousWaitMs));
        // The open is polled with WaitFor rather than checked once.
        ASSERT_TRUE(WaitFor([] { return Form1->IsFileOrDBOpened(); }));
        // The start tip stands over the middle of the grid.
        QTest::mouseClick(Ui().SpeedButton1, Qt::LeftButton);
    }

    // The Full Pivot Table's cell of a cluster of the department column, scrolled into view.
    QRect DeptCell(const QString& AName) const
    {
        // The row is the cluster's index among the column's shown clusters, and column 1 of
        // sgAnalysis holds its cell. Scrolling first keeps visualRect inside the viewport, so
        // events at its centre reach the cell.
        const auto& shown = UsedColumn(Dept)->Clusters;
        const int row = int(std::find(shown.begin(), shown.end(), ShownCluster(Dept, AName)) - shown.begin());
        QTableView* grid = Ui().sgAnalysis;
        const QModelIndex cell = grid->model()->index(row, 1);
        grid->scrollTo(cell);
        return grid->visualRect(cell);
    }

    // Opens a source through File > Open, as a user does.
    static void OpenThroughDialog(const QString& AFileName)
    {
        // The answer is queued before Ctrl+O, because the file dialog it opens is modal.
        AnswerFileDialog(AFileName);
        PressInWindow(Qt::Key_O, Qt::ControlModifier);
    }

    // The text of the next message box, once it shows; it is then closed with OK.
    static void ReadNextMessageBox(QString& AText)
    {
        // The answer is set up before the action that shows the box. OK closes it so the caller
        // goes on.
        AnswerNext<QMessageBox>([&AText](QMessageBox* ABox) {
            AText = LabelShows(ABox->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
            ABox->button(QMessageBox::Ok)->click();
        });
    }

    // Needs at least one filter bar button; the last one is the button the clicked cell added.
    TFilterButton* Candidate() const { return Form1->FFilterSpeedButtons.back(); }

    // The centre of a pie slice on the chart's viewport.
    QPoint SliceCentre(const QPieSlice* ASlice) const
    {
        // The radius is pieSize times half the smaller side of the plot area. The point half-way
        // out along the slice's middle angle lies inside the slice; a 600×400 plot with pieSize
        // 0.7 gives radius 140 and the point 70 from the centre.
        const QRectF plot = Form1->PivotChart().Chart()->plotArea();
        const qreal radius = Form1->PivotChart().Series2()->pieSize() * std::min(plot.width(), plot.height()) / 2;
        // Angles run clockwise from twelve o'clock.
        const qreal angle = qDegreesToRadians(ASlice->startAngle() + ASlice->angleSpan() / 2);
        // Scene y grows downwards, so -cos gives the height. A slice from 0° to 90° has its point
        // at 45°, up and to the right.
        const QPointF scene = plot.center() + QPointF(std::sin(angle), -std::cos(angle)) * radius / 2;
        // The point is in chart coordinates; it is mapped to the scene, then to the chart view
        // whose viewport takes the mouse move.
        return Form1->Chart()->mapFromScene(Form1->PivotChart().Chart()->mapToScene(scene));
    }

    // The project path is both the recent document expected in the menu and the file removed near
    // the end.
    QString Project;
};

// The places run in array order, and later ones rely on earlier ones. The filter bar button exists
// only after its cell click, the chart's pie only after the column header click, and the project
// file is removed in the second-to-last place.
TEST_F(LiteralTextsTest, DataFileNamesAndTypingShowAsTheyAreEverywhere)
{
    StartWithProject();
    QTableView* grid = Ui().sgAnalysis;
    const struct {
        const char* Place;
        std::function<QString()> ShowAndRead;
        QString Expected;
    } places[] = {
        {"window caption", [&] { return Form1->windowHandle()->title(); },
         "Tavrisol Pivot Table - R&D <b>Sales [*].qlm"},
        {"recent documents menu item",
         [&] { return MnemonicShows(Ui().miRecentDocuments->actions().value(0)->text()); }, Project},
        {"Fast Pivot Table menu item",
         [&] {
             // The department column's item is the one whose data holds the column's pointer. When
             // none matches, the empty result fails the comparison.
             for (const QAction* item : Ui().miFastPivot->actions())
                 if (item->data().value<void*>() == UsedColumn(Dept))
                     return MnemonicShows(item->text());
             return QString();
         },
         Dept},
        {"hover panel",
         [&] {
             QTest::mouseMove(grid->viewport(), DeptCell(Bold).center());
             EXPECT_TRUE(WaitFor([&] { return Ui().pnHint->isVisible(); }));
             return LabelShows(Form1->FHintRateNames.front());
         },
         Bold},
        {"filter bar button",
         [&] {
             // The click makes <b>Bold</b> the filter candidate. Its button names the cluster and,
             // in brackets, its column.
             QTest::mouseMove(grid->viewport(), DeptCell(Bold).center());
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, DeptCell(Bold).center());
             return MnemonicShows(Candidate()->text());
         },
         "<b>Bold</b> (R&D Dept)"},
        {"filter bar button's tool tip",
         [&] {
             RestPointer(Candidate(), Candidate()->rect().center());
             return ToolTipShows();
         },
         "<b>Bold</b> (R&D Dept)"},
        {"info panel's tool tip",
         [&] {
             QTableWidget* info = Ui().sgInfo;
             // The first cell of sgInfo names the selection as column > cluster.
             RestPointer(info->viewport(), info->visualRect(info->model()->index(0, 0)).center());
             return ToolTipShows();
         },
         "R&D Dept > <b>Bold</b>"},
        {"chart title",
         [&] {
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, DeptCell(Telecom).center());
             return Form1->PivotChart().Title();
         },
         "AT&T (R&D Dept) - Sum"},
        {"chart's marks tip",
         [&] {
             ClickColumnHeader(Dept);
             // The chart lays the pie out anew once the legend has its place.
             ProcessEventRounds();
             const QList<QPieSlice*> slices = Form1->PivotChart().Series2()->slices();
             const QPieSlice* bold = *std::find_if(slices.begin(), slices.end(),
                                                  [](const QPieSlice* A) { return A->label() == Bold; });
             QTest::mouseMove(Form1->Chart()->viewport(), SliceCentre(bold));
             EXPECT_TRUE(WaitFor([&] { return !ToolTipShows().isEmpty(); }));
             return ToolTipShows();
         },
         "<b>Bold</b> 250"},
        {"data-error dialog",
         [&] {
             // The amount column's name and one value are tagged. "<b>x</b>" is no number, so the
             // data-error dialog quotes it and names its column.
             const QString data = WriteFile(QStringLiteral("Bad.csv"),
                                            {"Date,<i>Amount</i>", "1/5/2024,10", "1/6/2024,20", "1/7/2024,<b>x</b>"});
             const QString project = WriteProject(QStringLiteral("Bad.qlm"), data, QStringLiteral("Date"),
                                                  QStringLiteral("<i>Amount</i>"), {"Date"});
             QString shown;
             AnswerNext<TfmDataError>([&shown](TfmDataError* ADialog) {
                 shown = LabelShows(ADialog->lbMessage()) + " / " + LabelShows(ADialog->lbColumn());
                 ADialog->reject();
             });
             OpenThroughDialog(project);
             return shown;
         },
         QStringLiteral("\"<b>x</b>\" is not a valid numeric value. / <i>Amount</i>")},
        {"reason naming a sheet",
         [&] {
             const QString workbook = Folder.filePath(QStringLiteral("Notes.xlsx"));
             // The workbook's only sheet is named "<b>Notes". The project gives it no date or
             // amount column, and section keeps the text between the first pair of double quotes
             // of the reason.
             XlsxBook book(workbook);
             WriteXlsxRow(book.AddSheet("<b>Notes"), 1, {"Note"});
             book.Close();
             QString shown;
             AnswerNext<QMessageBox>([&shown](QMessageBox* ABox) {
                 shown = LabelShows(ABox->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")));
                 ABox->button(QMessageBox::Ok)->click();
             });
             OpenThroughDialog(WriteProject(QStringLiteral("Notes.qlm"), workbook, QString(), QString(), {"Note"}));
             return shown.section(u'"', 1, 1);
         },
         "<b>Notes"},
        {"error box naming a file",
         [&] {
             // The project points at a CSV that is never written; only the box's first line is
             // compared.
             const QString lost = WriteProject(QStringLiteral("Lost.qlm"), Folder.filePath("R&D <b>Gone.csv"),
                                               QString(), QString(), {"Date"});
             QString shown;
             ReadNextMessageBox(shown);
             OpenThroughDialog(lost);
             return shown.section(u'\n', 0, 0);
         },
         "The file \"" + Folder.filePath("R&D <b>Gone.csv") + "\" cannot be opened."},
        {"closing message of a report",
         [&] {
             // The report folder holds "&" and a tag. The URL opener is replaced by one that only
             // returns true for the export and then reset; left(reports.size()) keeps the folder
             // part of the file path.
             const QString reports = Folder.filePath(QStringLiteral("R&D <b>Reports"));
             QDir().mkpath(reports);
             Form1->SetReportFolder(reports);
             SetUrlOpener([](const QUrl&) { return true; });
             QString shown;
             ReadNextMessageBox(shown);
             ClickMenuBarItem(Ui().miExport, Ui().acReportInWord);
             SetUrlOpener({});
             EXPECT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
             // Its last line is the file written.
             return shown.section(u'\n', -1).left(reports.size());
         },
         Folder.filePath(QStringLiteral("R&D <b>Reports"))},
        {"message of a vanished recent file",
         [&] {
             // The project stays in the recent documents menu after it is removed. The menu is
             // exposed before actionGeometry gives its first item's place.
             QFile::remove(Project);
             QMenu* recent = Ui().miRecentDocuments;
             recent->popup(Form1->mapToGlobal(QPoint(100, 100)));
             EXPECT_TRUE(QTest::qWaitForWindowExposed(recent, GenerousWaitMs));
             QString shown;
             ReadNextMessageBox(shown);
             QTest::mouseClick(recent, Qt::LeftButton, {}, recent->actionGeometry(recent->actions().value(0)).center());
             EXPECT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
             return shown;
         },
         Project + " file does not exist"},
        {"Options dialog's message on the share typed",
         [&] {
             QString shown;
             QString expected;
             // The common tab is shown, "<b>1</b>" is dropped into the share field, and the
             // expected message is built from the field's label, its text and
             // SInvalidNumericValue. OK brings the message box; Cancel then closes the dialog.
             AnswerNext<QDialog>([&](QDialog* ADialog) {
                 auto* tabs = ADialog->findChild<QTabWidget*>(QStringLiteral("TabControl1"));
                 tabs->setCurrentWidget(ADialog->findChild<QWidget*>(QStringLiteral("tbCommon")));
                 // A text dragged into the field passes no key check.
                 auto* share = ADialog->findChild<QLineEdit*>(QStringLiteral("edShareForOthers"));
                 QMimeData text;
                 text.setText(QStringLiteral("<b>1</b>"));
                 QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
                 QApplication::sendEvent(share, &enter);
                 QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
                 QApplication::sendEvent(share, &drop);
                 expected = ADialog->findChild<QLabel*>(QStringLiteral("lbShareForOthers"))->text() + ": \""
                            + share->text() + "\" " + SInvalidNumericValue;
                 ReadNextMessageBox(shown);
                 ClickDialogButton(ADialog, "btOK");
                 ClickDialogButton(ADialog, "btCancel");
             });
             QMenuBar* menu = Ui().MenuBar1;
             QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Ui().miOptions).center());
             // Tags in expected show that the drop reached the field. Returning "as typed" on a
             // match lets a mismatch print the whole text shown.
             EXPECT_TRUE(expected.contains("<b>1</b>")) << expected.toStdString();
             return shown == expected ? QStringLiteral("as typed") : shown;
         },
         "as typed"},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.Place);
        EXPECT_EQ(place.ShowAndRead(), place.Expected);
    }

    // The candidate "AT&T (R&D Dept)" took no Alt shortcut: Alt+T and Alt+D apply nothing.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, DeptCell(Telecom).center());
    // If the click did not make AT&T the candidate, the shortcut check below would prove nothing.
    ASSERT_EQ(Form1->FFilterCandidate, ShownCluster(Dept, Telecom));
    // Filters are compared before and after the presses. A button taking "&" as mnemonics would be
    // clicked by Alt+T or Alt+D and change them.
    const std::vector<TCluster*> filters = Kernel().Filters();
    PressInWindow(Qt::Key_T, Qt::AltModifier);
    PressInWindow(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(Kernel().Filters(), filters);
    EXPECT_EQ(Form1->FFilterCandidate, ShownCluster(Dept, Telecom));
}

}  // namespace
