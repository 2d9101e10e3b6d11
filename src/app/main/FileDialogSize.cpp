#include "FileDialogSize.h"

#include "EventFilter.h"
#include "ScreenFit.h"

#include <QFileDialog>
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

}  // namespace

void OpenWithWholeColumns(QFileDialog& ADialog)
{
    // Afterwards the dialog keeps the size the user gives it.
    WatchEvents(&ADialog, [&ADialog, sized = false](QEvent* AEvent) mutable {
        if (AEvent->type() != QEvent::Show || sized)
            return false;
        sized = true;
        // Qt's own dialog, not one of the desktop's, holds the list.
        if (const auto* list = ADialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
            const int wider = std::max(0, WholeColumnsWidth(*list) - list->width());
            ADialog.resize(ADialog.width() + wider, std::max(ADialog.height(), LeastHeight));
            FitToScreen(ADialog);
        }
        return false;
    });
}
