#pragma once

#include <QString>

#include <functional>

class QWidget;

// The states of the program that the pictures show, one after another, each written as
// FOLDER/<number>-<name>.png from the whole X screen (dialogs and pop-ups included).
class TScreenshotScenes {
public:
    TScreenshotScenes(QString AFolder, QString AExample);

    // Shows the start window, opens the example as the command line does and walks through
    // the states; answers whether the window came up with the example's data.
    bool Run();

private:
    void Snap(const QString& AName);
    // Runs AOpen; every modal dialog that shows meanwhile is pictured and confirmed.
    void SnapDialogsOf(const QString& AName, const std::function<void()>& AOpen);
    void Wait(int AMilliseconds);
    // With a source open: the hover panel over a pivot cell, then the guidance tips of the
    // third and the sixth cell selection.
    void SnapHints();

    QString FFolder;
    QString FExample;
    int FNumber = 0;
};
