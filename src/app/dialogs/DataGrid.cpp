#include "DataGrid.h"

#include "pvConstants.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QObject>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace {

// Watches one view; owned by it.
class TNumberColumnFitter : public QObject {
public:
    explicit TNumberColumnFitter(QTableView* AView) : QObject(AView), FView(AView)
    {
        AView->viewport()->installEventFilter(this);
        connect(AView->verticalScrollBar(), &QScrollBar::valueChanged, this, &TNumberColumnFitter::Fit);
        const QAbstractItemModel* model = AView->model();
        connect(model, &QAbstractItemModel::modelReset, this, &TNumberColumnFitter::Fit);
        connect(model, &QAbstractItemModel::rowsInserted, this, &TNumberColumnFitter::Fit);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TNumberColumnFitter::Fit);
    }

    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Resize)
            Fit();
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    void Fit()
    {
        const QAbstractItemModel* model = FView->model();
        if (!model || model->columnCount() == 0)
            return;
        int bottom = FView->rowAt(FView->viewport()->height() - 1);
        if (bottom < 0)
            bottom = model->rowCount() - 1;
        // Ten pixels a digit are too few for the digits of a larger font: the number as the
        // grid draws it, with the style's margins and the grid line, sets the least width.
        const int gridLine = FView->showGrid() ? 1 : 0;
        const int shown = FView->sizeHintForIndex(model->index(bottom, 0)).width() + gridLine;
        const int width = std::max(NumberColumnWidth(bottom + 1), shown);
        if (FView->columnWidth(0) != width)
            FView->setColumnWidth(0, width);
    }

    QTableView* FView;
};

}  // namespace

int NumberColumnWidth(int ANumber)
{
    int digits = 1;
    for (int rest = ANumber < 0 ? -ANumber : ANumber; rest >= 10; rest /= 10)
        ++digits;
    return 10 * digits + 5;
}

void FollowNumberColumnWidth(QTableView* AView)
{
    // A header font of its own would otherwise keep the column wider than one digit needs.
    AView->horizontalHeader()->setMinimumSectionSize(NumberColumnWidth(0));
    new TNumberColumnFitter(AView);  // owned by the view
}

void SetUpDataGrid(QTableView* AView, QAbstractItemModel* AModel)
{
    AView->setModel(AModel);
    AView->verticalHeader()->hide();
    AView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    AView->horizontalHeader()->setDefaultSectionSize(DefColumnWidth / 2);
    FollowNumberColumnWidth(AView);
}
