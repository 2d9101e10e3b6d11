#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Keeps a window within the available area of its screen (that of the window it belongs to),
// frame included: a window larger than that area is made smaller down to its least size, and
// a window whose least size is still too large shows its contents in a scroll area. A window
// that fits is left as it is. Needed where the screen is small or scaled up, where a dialog of
// the design's size would put its buttons out of reach.
void FitToScreen(QWidget& AWindow);

// Every dialog of the application fits its screen each time it shows. Message boxes size
// themselves to their screen and are left to it.
void FitDialogsToScreen();

// The size a window may take on the available area of its screen (that of the window it
// belongs to), less its frame.
QSize RoomOnScreen(const QWidget& AWindow);

// Gives a top-level window the place and size it was left at (its frame's top-left corner and
// its size without the frame, as a window reports them) on the screen that holds that place,
// or the primary screen when none does: moved inside the screen's available area, frame
// included, and made smaller where it is larger (or larger where it is below its least size).
// A size kept on a larger screen, or at a smaller scale, would reach past this one. False when
// the window had to be made smaller.
bool RestoreOnScreen(QWidget& AWindow, const QPoint& APlace, const QSize& ASize);
