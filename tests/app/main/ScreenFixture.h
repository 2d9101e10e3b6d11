#pragma once

// The program on one screen at one scale, in a process of its own (ScreenScaleTest starts one
// per screen it tries: the platform fixes the screen and its scale per process).

#include "AppFixture.h"

#include <QDialog>
#include <QScreen>

#include <functional>
#include <string>

class ScreenFixture : public AppFixture {
protected:
    static QRect Room() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    static QRect OnScreen(const QWidget* AWidget) { return {AWidget->mapToGlobal(QPoint()), AWidget->size()}; }

    // The window and its title bar lie on the screen. (Qt places a dialog by its title bar: the
    // thin border around it may reach past the screen's edge.)
    static void ExpectOnScreen(const QWidget* AWindow)
    {
        EXPECT_TRUE(Room().contains(AWindow->geometry()) && Room().contains(AWindow->frameGeometry().topLeft()))
            << "window " << Text(AWindow->frameGeometry()) << " on " << Text(Room());
    }

    static std::string Text(const QRect& ARect)
    {
        return QStringLiteral("%1x%2+%3+%4")
            .arg(ARect.width())
            .arg(ARect.height())
            .arg(ARect.x())
            .arg(ARect.y())
            .toStdString();
    }

    // Runs AOpen and answers the dialog named ADialog that it shows with AAnswer.
    static void OnDialog(const char* ADialog, const std::function<void(QWidget*)>& AAnswer,
                         const std::function<void()>& AOpen)
    {
        bool answered = false;
        AnswerNextModal([&](QWidget* AModal) {
            answered = true;
            EXPECT_EQ(AModal->objectName(), QString::fromLatin1(ADialog));
            AAnswer(AModal);
            if (AModal->isVisible())
                qobject_cast<QDialog*>(AModal)->reject();
        });
        AOpen();
        EXPECT_TRUE(answered) << ADialog << " did not show";
    }
};
