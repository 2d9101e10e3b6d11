// The hover panel over the pivot grid, the guidance callout and the info tooltips.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "AppForms.h"
#include "Cluster.h"
#include "ErrorBox.h"
#include "EventFilter.h"
#include "Finance.h"
#include "LiteralText.h"
#include "PivotGridModel.h"
#include "Rates.h"
#include "fTimeMoney.h"
#include "pvConstants.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// The hover panel: one line per rate, 25 pixels apart, 5 pixels of margin.
constexpr int HintLineHeight = 25;
constexpr int HintMargin = 5;
// Between the widest rate name and the values.
constexpr int HintColumnGap = 25;
// Where a new value label stands until the panel is laid out.
constexpr int HintValueStartX = 150;
constexpr int HintNameLength = 90;

// The callout's pointer at the middle of its top edge, which points at what the tip is about.
constexpr int CalloutPointerWidth = 23;
constexpr int CalloutPointerLength = 11;
constexpr int CalloutFontPixels = 18;

// A speech bubble: a rounded box with the pointer on top. The widget's corners around it stay
// transparent, so the grid shows through.
void PaintCallout(QWidget& ACallout)
{
    const QRectF box = QRectF(ACallout.rect()).adjusted(0.5, CalloutPointerLength + 0.5, -0.5, -0.5);
    const double middle = box.center().x();
    QPainterPath outline;
    outline.addRoundedRect(box, 6, 6);
    QPainterPath pointer;
    pointer.moveTo(middle - CalloutPointerWidth / 2.0, box.top() + 1);
    pointer.lineTo(middle, 0.5);
    pointer.lineTo(middle + CalloutPointerWidth / 2.0, box.top() + 1);
    pointer.closeSubpath();
    outline = outline.united(pointer);
    QPainter painter(&ACallout);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ACallout.palette().color(QPalette::Dark), 1));
    painter.setBrush(ACallout.palette().color(QPalette::ToolTipBase));
    painter.drawPath(outline);
}

}  // namespace

void TForm1::SetupHints()
{
    // The start callout stands centred over the pivot grid, whatever the tab's size.
    FUi->CalloutPanel1->raise();
    FUi->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    WatchEvents(FUi->tbFullPivot, [this](QEvent* AEvent) {
        if (AEvent->type() == QEvent::Resize && FCalloutCentred)
            CentreCallout();
        return false;
    });
    QWidget* callout = FUi->CalloutPanel1;
    callout->setAutoFillBackground(false);
    WatchEvents(callout, [callout](QEvent* AEvent) {
        if (AEvent->type() != QEvent::Paint)
            return false;
        PaintCallout(*callout);
        return true;
    });
    QFont calloutFont = FUi->lbHint->font();
    calloutFont.setPixelSize(CalloutFontPixels);
    FUi->lbHint->setFont(calloutFont);
    FUi->SpeedButton1->setAutoRaise(true);
    connect(FUi->SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);

    // The hover panel looks like a menu and only informs: the pointer goes through it.
    QFrame* panel = FUi->pnHint;
    panel->setStyleSheet(QStringLiteral("#pnHint { background: palette(base); border: 1px solid palette(dark); }"));
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QTableView* grid = FUi->sgAnalysis;
    grid->viewport()->setMouseTracking(true);
    WatchEvents(grid->viewport(), [this](QEvent* AEvent) {
        if (AEvent->type() == QEvent::MouseMove)
            RunGuarded([&] { sgAnalysisMouseMove(static_cast<QMouseEvent*>(AEvent)->position().toPoint()); });
        return false;
    });
    // The grid as a whole: moving from the cells onto the header is not leaving it.
    WatchEvents(grid, [this](QEvent* AEvent) {
        if (AEvent->type() == QEvent::Leave)
            sgAnalysisMouseLeave();
        return false;
    });
    // Scrolling puts another cell under the pointer and moves the panel's cell away.
    for (QScrollBar* bar : {grid->horizontalScrollBar(), grid->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &TForm1::ForgetHintCell);
    // The panel describes a cluster of the kernel that is about to go.
    connect(this, &TForm1::KernelAboutToChange, this, &TForm1::ForgetHintCell);
    // A refill, a hidden or moved column, a new width: another cluster may stand under the
    // pointer now, at the panel's cell or beside it.
    connect(FPivotModel, &QAbstractItemModel::modelReset, this, &TForm1::ForgetHintCell);
    connect(FPivotModel, &QAbstractItemModel::columnsRemoved, this, &TForm1::ForgetHintCell);
    connect(FPivotModel, &QAbstractItemModel::columnsMoved, this, &TForm1::ForgetHintCell);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, &TForm1::ForgetHintCell);
    // Once the window moves or changes its size, the panel would stand over rows it does not
    // describe.
    WatchEvents(this, [this](QEvent* AEvent) {
        if (AEvent->type() == QEvent::Move || AEvent->type() == QEvent::Resize)
            ForgetHintCell();
        return false;
    });
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    QTableView* info = FUi->sgInfo;
    info->viewport()->setMouseTracking(true);
    WatchEvents(info->viewport(), [this](QEvent* AEvent) {
        if (AEvent->type() == QEvent::MouseMove)
            sgInfoMouseMove(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
        return false;
    });
}

void TForm1::sgAnalysisMouseMove(const QPoint& APos)
{
    QTableView* grid = FUi->sgAnalysis;
    const int column = grid->columnAt(APos.x());
    if (column < 0 || !FPivotModel->ColumnParameter(column))
        return;
    // Below the last row of the grid counts as below the column's last cluster.
    const int row = grid->rowAt(APos.y());
    const TCluster* cluster = FPivotModel->ClusterAt(row, column);
    if (!cluster) {
        // A panel still due would show for a cell the pointer has left.
        FUi->pnHint->hide();
        Timer1.stop();
        return;
    }
    if (QPoint(column, row) == FHintPos)
        return;
    FUi->pnHint->hide();
    FHintPos = {column, row};
    FUi->Label1->hide();
    BuildHintPanel(*cluster);
    Timer1.start();
    PlaceHintPanel(grid->visualRect(FPivotModel->index(row, column)), APos);
}

void TForm1::BuildHintPanel(const TCluster& ACluster)
{
    if (FHintRateNames.empty())
        AddHintLine();
    QLabel* title = FHintRateNames.front();
    title->setText(ACluster.Name.left(HintNameLength));
    title->adjustSize();
    int width = title->x() + title->width();
    std::size_t lines = 1;
    int widestName = 0;
    for (const auto& rate : ACluster.Fin()->RatesGrid().FullPivot.Rates) {
        if (!rate->Valid)
            continue;
        if (lines == FHintRateNames.size())
            AddHintLine();
        QLabel* name = FHintRateNames[lines];
        name->setText(rate->Name);
        name->adjustSize();
        widestName = std::max(widestName, name->width());
        QLabel* value = FHintRateValues[lines];
        value->setText(ACluster.RateValueAsStrByRate(*rate, false));
        value->adjustSize();
        ++lines;
    }
    while (FHintRateNames.size() > lines) {
        delete FHintRateNames.back();
        delete FHintRateValues.back();
        FHintRateNames.pop_back();
        FHintRateValues.pop_back();
    }
    for (std::size_t line = 1; line < lines; ++line) {
        QLabel* value = FHintRateValues[line];
        value->move(widestName + HintMargin + HintColumnGap, value->y());
        width = std::max(width, value->x() + value->width());
    }
    FUi->pnHint->resize(width + HintMargin, int(lines) * HintLineHeight + HintMargin);
}

void TForm1::AddHintLine()
{
    const int y = int(FHintRateNames.size()) * HintLineHeight + HintMargin;
    // The lines show a cluster's name, rates' names and values as they are.
    auto* name = new QLabel(FUi->pnHint);
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->move(HintMargin, y);
    name->show();
    auto* value = new QLabel(FUi->pnHint);
    value->setTextFormat(Qt::PlainText);
    value->move(HintValueStartX, y);
    value->show();
    FHintRateNames.push_back(name);
    FHintRateValues.push_back(value);
}

// Below the cell where it really stands on screen, whatever the grid's scroll position; to
// the right of the pointer, or to its left where the window ends. Where the window ends below
// the cell, the panel stands above it.
void TForm1::PlaceHintPanel(const QRect& ACell, const QPoint& APointer)
{
    QWidget* panel = FUi->pnHint;
    QWidget* form = panel->parentWidget();
    const QWidget* viewport = FUi->sgAnalysis->viewport();
    const QPoint pointer = viewport->mapTo(form, APointer);
    const int cellTop = viewport->mapTo(form, ACell.topLeft()).y();
    const int cellBottom = cellTop + ACell.height();
    int x = pointer.x();
    if (form->width() <= x + panel->width())
        x = std::max(0, x - panel->width());
    int y = cellBottom + HintMargin;
    if (y + panel->height() > form->height() && cellTop - HintMargin - panel->height() >= 0)
        y = cellTop - HintMargin - panel->height();
    panel->move(x, y);
}

void TForm1::ForgetHintCell()
{
    FUi->pnHint->hide();
    Timer1.stop();
    FHintPos = {-1, -1};
}

void TForm1::sgAnalysisMouseLeave()
{
    FUi->pnHint->hide();
    Timer1.stop();
}

void TForm1::Timer1Timer()
{
    FUi->pnHint->raise();
    FUi->pnHint->show();
    Timer1.stop();
}

void TForm1::ShowNextHint()
{
    if (HideHints)
        return;
    ++FHintCounter;
    if (FHintCounter == 3) {
        // Just under the filter bar, where the filter buttons appear.
        ShowCallout(SFilterButtonHint, FUi->tbFullPivot, QPoint(150, 0));
    } else if (FHintCounter == 6) {
        fmTimeMoney->ActivateCalculatedRates();
        // Just under the Options menu, its pointer at the menu's middle.
        QMenuBar* menu = FUi->MenuBar1;
        const QRect item = menu->actionGeometry(FUi->miOptions);
        const int x = menu->mapTo(this, item.topLeft()).x() + item.width() / 2 - FUi->CalloutPanel1->width() / 2;
        ShowCallout(SRatesListHint, this, QPoint(std::max(0, x), menu->geometry().bottom() + 1));
    }
}

void TForm1::ShowCallout(const QString& AText, QWidget* AParent, const QPoint& APos)
{
    QWidget* callout = FUi->CalloutPanel1;
    FUi->lbHint->setText(AText);
    FCalloutCentred = false;
    if (callout->parentWidget() != AParent)
        callout->setParent(AParent);
    callout->move(APos);
    callout->show();
    callout->raise();
}

void TForm1::ShowCentredCallout(const QString& AText)
{
    // A tip of the selections may have moved it under the filter bar or the Options menu,
    // where it would point at something the text is not about.
    QWidget* callout = FUi->CalloutPanel1;
    FUi->lbHint->setText(AText);
    FCalloutCentred = true;
    if (callout->parentWidget() != FUi->tbFullPivot)
        callout->setParent(FUi->tbFullPivot);
    CentreCallout();
    callout->setVisible(!HideHints);
    callout->raise();
}

void TForm1::CentreCallout()
{
    QWidget* callout = FUi->CalloutPanel1;
    callout->move((FUi->tbFullPivot->width() - callout->width()) / 2,
                  (FUi->tbFullPivot->height() - callout->height()) / 2);
}

void TForm1::SpeedButton1Click()
{
    FUi->CalloutPanel1->hide();
}

void TForm1::sgInfoMouseMove(const QPoint& APos)
{
    QTableWidget* grid = FUi->sgInfo;
    const QString before = grid->toolTip();
    QString text;
    const int column = grid->columnAt(APos.x());
    const int row = grid->rowAt(APos.y());
    if (column >= 0 && row >= 0 && row < grid->rowCount())
        text = ToolTipLiteral(grid->model()->index(row, column).data().toString());
    // A tip still open for another cell would show the wrong text.
    if (text != before)
        QToolTip::hideText();
    grid->setToolTip(text);
}
