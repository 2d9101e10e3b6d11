#include "ScreenshotScenes.h"

#include "AppForms.h"
#include "Finance.h"
#include "MainForm.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Fills the screen and takes the focus: there is no window manager under Xvfb to maximize
// or activate the window.
void ShowFullScreenSize(QWidget* AWindow)
{
    AWindow->setGeometry(QApplication::primaryScreen()->availableGeometry());
    AWindow->show();
    AWindow->activateWindow();
    if (!QTest::qWaitForWindowExposed(AWindow))
        std::fprintf(stderr, "the window was not shown\n");
}

// The button that confirms a dialog: its default button, else one reading "OK".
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

}  // namespace

TScreenshotScenes::TScreenshotScenes(QString AFolder, QString AExample)
    : FFolder(std::move(AFolder)), FExample(std::move(AExample))
{
}

void TScreenshotScenes::Wait(int AMilliseconds)
{
    QTest::qWait(AMilliseconds);
}

void TScreenshotScenes::Snap(const QString& AName)
{
    Wait(300);
    const QString file = QStringLiteral("%1/%2-%3.png").arg(FFolder).arg(++FNumber, 2, 10, QLatin1Char('0')).arg(AName);
    if (!QApplication::primaryScreen()->grabWindow(0).save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

void TScreenshotScenes::SnapDialogsOf(const QString& AName, const std::function<void()>& AOpen)
{
    QTimer watcher;
    watcher.setInterval(50);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        watcher.stop();
        Snap(AName);
        if (QPushButton* confirm = ConfirmButton(modal))
            confirm->click();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->accept();
        watcher.start();
    });
    watcher.start();
    AOpen();
    watcher.stop();
}

void TScreenshotScenes::SnapHints()
{
    auto* grid = Form1->findChild<QTableView*>(QStringLiteral("sgAnalysis"));
    const auto cellCentre = [grid](int ARow, int AColumn) {
        return grid->visualRect(grid->model()->index(ARow, AColumn)).center();
    };
    // The panel shows one second after the pointer came to rest on a cell.
    // Left of the start callout, which stands over the middle of the grid.
    QTest::mouseMove(grid->viewport(), cellCentre(2, 0) + QPoint(-200, 0));
    QTest::mouseMove(grid->viewport(), cellCentre(3, 0) + QPoint(-200, 0));
    Wait(1300);
    Snap(QStringLiteral("hover-panel"));
    // Near the window's right edge it opens to the left of the pointer.
    const QPoint nearRight(grid->viewport()->width() - 40, cellCentre(2, 0).y());
    QTest::mouseMove(grid->viewport(), nearRight);
    Wait(1300);
    Snap(QStringLiteral("hover-panel-right-edge"));
    QTest::mouseMove(Form1->findChild<QTableView*>(QStringLiteral("sgInfo"))->viewport(), QPoint(5, 5));

    const QPoint cells[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}, {1, 2}};
    int selections = 0;
    for (const QPoint& cell : cells) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(cell.y(), cell.x()));
        ++selections;
        if (selections == 3)
            Snap(QStringLiteral("filter-tip"));
    }
    Snap(QStringLiteral("rates-tip"));
}

bool TScreenshotScenes::Run()
{
    // The window as it starts, before any source.
    CreateForms(QString());
    ShowFullScreenSize(Form1);
    Form1->FIsFirstActivate = false;
    Snap(QStringLiteral("start"));
    DestroyForms();

    // The example named on the command line, opened at the first activation.
    CreateForms(FExample);
    ShowFullScreenSize(Form1);
    SnapDialogsOf(QStringLiteral("open-dialog"), [] {
        QElapsedTimer clock;
        clock.start();
        while (Form1->FIsFirstActivate && clock.elapsed() < 30000)
            QTest::qWait(50);
    });
    const bool shown = Form1->IsFileOrDBOpened() && Form1->FFin->Rows() > 0
                       && Form1->windowTitle().endsWith(QFileInfo(FExample).fileName());
    Snap(QStringLiteral("opened"));
    if (shown)
        SnapHints();
    DestroyForms();
    if (!shown)
        std::fprintf(stderr, "the window did not show %s\n", qPrintable(FExample));
    return shown;
}
