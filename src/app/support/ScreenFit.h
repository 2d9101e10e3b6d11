#pragma once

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
