#pragma once

#include "ModalDialog.h"

#include "Finance.h"
#include "ScriptedUserLink.h"
#include "TestFormats.h"
#include "XlsxBook.h"
#include "pvConstants.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Kernels loaded from small real files that a test writes into a folder of its own, and the
// program-wide options put back after each test.
class DialogFixture : public testing::Test {
protected:
    DialogFixture()
        : FLanguage(CurrentLanguage),
          FTranslationFileName(TranslationFileName),
          FShareForOthers(ShareForOthers),
          FOpenLastAutomatic(OpenLastAutomatic),
          FHideHints(HideHints)
    {
        NewKernel();
    }
    void TearDown() override { EndWaitingModalAnswers(); }
    ~DialogFixture() override
    {
        CurrentLanguage = FLanguage;
        TranslationFileName = FTranslationFileName;
        ShareForOthers = FShareForOthers;
        OpenLastAutomatic = FOpenLastAutomatic;
        HideHints = FHideHints;
    }

    TFinance& NewKernel()
    {
        Fin = std::make_unique<TFinance>();
        Fin->SetUserLink(&User);
        Fin->SetFormat(TestFormats::UnitedStates());
        return *Fin;
    }

    QString Path(const QString& AName) const { return Dir.filePath(AName); }

    // A semicolon-delimited UTF-8 file of the given lines.
    QString WriteCsv(const QString& AName, const QStringList& ALines) const
    {
        const QString path = Path(AName);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + path.toStdString());
        file.write((ALines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return path;
    }

    QTemporaryDir Dir;
    TScriptedUserLink User;
    std::unique_ptr<TFinance> Fin;

private:
    QString FLanguage;
    QString FTranslationFileName;
    double FShareForOthers;
    bool FOpenLastAutomatic;
    bool FHideHints;
};

// A child widget of a form by its object name; fails the test when there is none.
template <typename TWidget>
TWidget& Child(const QObject& AForm, const char* AName)
{
    auto* widget = AForm.findChild<TWidget*>(QString::fromLatin1(AName));
    if (!widget)
        throw std::runtime_error(std::string("no widget ") + AName);
    return *widget;
}
