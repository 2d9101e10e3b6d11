#include "ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

namespace {

QScreen* ScreenOf(const QWidget& AWindow)
{
    const QWidget* owner = AWindow.parentWidget() ? AWindow.parentWidget()->window() : &AWindow;
    return owner->screen();
}

// Where no frame is known, room for a title bar and borders, as Qt assumes when it places a
// dialog.
const QMargins AssumedFrame(10, 40, 10, 10);

// The window's frame as the window system draws it; before a window has been shown it has none
// yet, and the frame of the window it belongs to stands in.
QMargins FrameOf(const QWidget& AWindow)
{
    const auto frame = [](const QWidget& AWidget) {
        const QRect outer = AWidget.frameGeometry();
        const QRect inner = AWidget.geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    QMargins known = frame(AWindow);
    if (known.isNull() && AWindow.parentWidget())
        known = frame(*AWindow.parentWidget()->window());
    return known.isNull() ? AssumedFrame : known;
}

bool Fits(const QSize& ASize, const QSize& ARoom)
{
    return ASize.width() <= ARoom.width() && ASize.height() <= ARoom.height();
}

// Moves the window's contents into a scroll area that fills it. The widgets keep their
// layout, or their places where they have none.
void ScrollInside(QWidget& AWindow)
{
    auto* contents = new QWidget;
    if (QLayout* layout = AWindow.layout()) {
        // Takes the layout from the window, with the widgets it holds.
        contents->setLayout(layout);
    } else {
        contents->setMinimumSize(AWindow.size());
        for (QWidget* child : AWindow.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isWindow())
                continue;
            const bool hidden = child->isHidden();
            const QPoint place = child->pos();
            child->setParent(contents);
            child->move(place);
            child->setHidden(hidden);
        }
    }
    auto* area = new QScrollArea(&AWindow);
    area->setObjectName(QStringLiteral("ScreenFitScrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(contents);
    auto* frame = new QVBoxLayout(&AWindow);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(area);
    // A dialog of a fixed size takes its scroll bars besides.
    AWindow.setMinimumSize(0, 0);
    AWindow.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    area->show();
}

class TDialogScreenFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // Sent before the window system shows the window, and before a dialog centres itself.
        if (AEvent->type() == QEvent::Show && !AEvent->spontaneous()) {
            auto* dialog = qobject_cast<QDialog*>(AWatched);
            if (dialog && dialog->isWindow() && !qobject_cast<QMessageBox*>(dialog))
                FitToScreen(*dialog);
        }
        return false;
    }
};

}  // namespace

QSize RoomOnScreen(const QWidget& AWindow)
{
    const QScreen* screen = ScreenOf(AWindow);
    if (!screen)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return screen->availableGeometry().size().shrunkBy(FrameOf(AWindow));
}

bool RestoreOnScreen(QWidget& AWindow, const QPoint& APlace, const QSize& ASize)
{
    const QScreen* screen = QGuiApplication::screenAt(QRect(APlace, ASize).center());
    if (!screen)
        screen = QGuiApplication::screenAt(APlace);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return true;
    const QRect area = screen->availableGeometry();
    const QMargins frame = FrameOf(AWindow);
    const QSize room = area.size().shrunkBy(frame);
    const QSize size = ASize.expandedTo(AWindow.minimumSize()).boundedTo(room);
    const QSize outer = size.grownBy(frame);
    const QPoint place(std::clamp(APlace.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
                       std::clamp(APlace.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    AWindow.resize(size);
    AWindow.move(place);
    return Fits(ASize, room);
}

void FitToScreen(QWidget& AWindow)
{
    const QSize room = RoomOnScreen(AWindow);
    if (Fits(AWindow.size(), room))
        return;
    QSize size = AWindow.size();
    if (!Fits(AWindow.minimumSize().expandedTo(AWindow.minimumSizeHint()), room)) {
        ScrollInside(AWindow);
        // Room for the scroll bars, so that a side that fits needs none.
        const int bar = AWindow.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        size += QSize(bar, bar);
    }
    AWindow.resize(size.boundedTo(room));
}

void FitDialogsToScreen()
{
    qApp->installEventFilter(new TDialogScreenFit(qApp));
}
