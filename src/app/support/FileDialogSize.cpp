#include "FileDialogSize.h"

#include "ScreenFit.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr int LeastHeight = 540;

// The width of the list's shown columns, with its frame and scroll bar.
int WholeColumnsWidth(const QTreeView& AList)
{
    const QHeaderView* header = AList.header();
    int width = 2 * AList.frameWidth() + AList.verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < header->count(); ++i)
        if (!header->isSectionHidden(i))
            width += header->sectionSize(i);
    return width;
}

// Sizes the columns of the dialog's file list and, in its first showing, the dialog. Lives as
// long as the dialog.
class TFileDialogSizer : public QObject {
public:
    TFileDialogSizer(QFileDialog& ADialog, QTreeView& AList) : QObject(&ADialog), FDialog(ADialog), FList(AList)
    {
        ADialog.installEventFilter(this);
        // The files of a folder come after the dialog has shown it.
        if (const auto* files = ADialog.findChild<QFileSystemModel*>())
            connect(files, &QFileSystemModel::directoryLoaded, this, [this] { Fit(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Show) {
            FFirstShowing = !FShownBefore;
            FShownBefore = true;
            Fit();
        } else if (AEvent->type() == QEvent::Hide) {
            FFirstShowing = false;
        }
        return false;
    }

private:
    void Fit()
    {
        WidenColumnsToTheirTexts();
        // Afterwards the dialog keeps the size the user gives it.
        if (!FFirstShowing)
            return;
        const int wider = std::max(0, WholeColumnsWidth(FList) - FList.viewport()->width());
        FDialog.resize(FDialog.width() + wider, std::max(FDialog.height(), LeastHeight));
        FitToScreen(FDialog);
    }

    // Qt gives the size, type and date columns widths of its own, narrower than many of their
    // texts: each grows as wide as its texts and heading ask (the name column keeps its width).
    void WidenColumnsToTheirTexts()
    {
        QHeaderView* header = FList.header();
        const QAbstractItemView& view = FList;
        for (int column = 1; column < header->count(); ++column) {
            const int wanted = std::max(view.sizeHintForColumn(column), header->sectionSizeHint(column));
            if (!header->isSectionHidden(column) && wanted > header->sectionSize(column))
                header->resizeSection(column, wanted);
        }
    }

    QFileDialog& FDialog;
    QTreeView& FList;
    bool FShownBefore = false;
    bool FFirstShowing = false;
};

}  // namespace

void OpenWithWholeColumns(QFileDialog& ADialog)
{
    // Qt's own dialog, not one of the desktop's, holds the list.
    if (auto* list = ADialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        new TFileDialogSizer(ADialog, *list);
}
