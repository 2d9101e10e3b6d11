#pragma once

#include "Finance.h"
#include "IniFile.h"
#include "ScriptedUserLink.h"
#include "TestFormats.h"
#include "Utf16Text.h"
#include "pvConstants.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

// A sales table with two money candidates (Amount, Qty) and two time candidates (Date,
// Shipped), in the regional format of the United States.
inline const QByteArray SalesCsv =
    "Date;Region;Product;Amount;Qty;Shipped\r\n"
    "1/5/2024;North;Tea;12.50;3;1/7/2024\r\n"
    "1/9/2024;South;Coffee;8.00;1;1/10/2024\r\n"
    "2/1/2024;North;Coffee;20.25;2;2/3/2024\r\n"
    "2/14/2024;East;Tea;5.75;5;2/15/2024\r\n"
    "3/3/2024;South;Cocoa;9.10;4;3/6/2024\r\n";

// Kernels loaded from data files and projects in a folder of the test's own, with the
// project saved the way the application saves it around the kernel's part.
class ProjectFixture : public testing::Test {
protected:
    ~ProjectFixture() override { ResetTextTable(); }

    QString WriteFile(const QString& ARelativePath, const QByteArray& ABytes) const
    {
        const QString path = Dir.filePath(ARelativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(ABytes);
        return path;
    }

    static QByteArray ReadFile(const QString& APath)
    {
        QFile file(APath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TFinance> NewKernel()
    {
        auto fin = std::make_unique<TFinance>();
        fin->SetUserLink(&User);
        fin->SetFormat(TestFormats::UnitedStates());
        // A project holds every setting: the Options dialog must not be asked for.
        fin->OnShowSettings = [this](TFinance*) {
            ++SettingsShown;
            return false;
        };
        return fin;
    }

    static TParameter* Column(const TFinance& AFin, const QString& AName)
    {
        for (const auto& parameter : AFin.ParametersInitial())
            if (parameter->Name == AName)
                return parameter.get();
        return nullptr;
    }

    // Opens a data file by itself, answering the Options dialog as the user would: the used
    // columns in order, the time and money columns (empty for "Do not use").
    std::unique_ptr<TFinance> OpenData(const QString& AFileName, const QString& ATime,
                                       const QString& AMoney, const QStringList& AUsed,
                                       TOnShowSettingsEvent AOnExcel = {})
    {
        auto fin = NewKernel();
        fin->OnExcel = std::move(AOnExcel);
        fin->OnShowSettings = [ATime, AMoney, AUsed](TFinance* AKernel) {
            for (const QString& name : AUsed)
                AKernel->Parameters().push_back(Column(*AKernel, name));
            AKernel->SetParameterTime(ATime.isEmpty() ? nullptr : Column(*AKernel, ATime));
            AKernel->SetParameterMoney(AMoney.isEmpty() ? nullptr : Column(*AKernel, AMoney));
            if (AKernel->ParameterTime())
                AKernel->ParameterTime()->ParameterType = ptDate;
            if (AKernel->ParameterMoney())
                AKernel->ParameterMoney()->ParameterType = ptSum;
            AKernel->SetMoneyIndex(-1);
            AKernel->RatesGrid().InitializeRates();
            return true;
        };
        EXPECT_TRUE(fin->LoadFromFile(AFileName, nullptr)) << AFileName.toStdString();
        return fin;
    }

    // The application's save: an emptied file, [Header], the kernel's sections, [Columns]
    // (the last column always 530 wide), [Actions] erased, the file written.
    static void FillProject(const TFinance& AFin, IniFile& AProject)
    {
        AProject.Clear();
        AProject.WriteString(QStringLiteral("Header"), KeyProductVersion, QStringLiteral("2.0"));
        AProject.WriteString(QStringLiteral("Header"), KeyLanguage, CurrentLanguage);
        AFin.SaveToIniFile(AProject);
        for (const TParameter* parameter : AFin.Parameters())
            AProject.WriteFloat(SectionColumns, parameter->Name, 530, AFin.Format());
        AProject.EraseSection(SectionActions);
    }

    static void SaveProject(const TFinance& AFin, const QString& AProjectName)
    {
        IniFile project(AProjectName);
        FillProject(AFin, project);
        project.UpdateFile();
    }

    std::unique_ptr<TFinance> OpenProject(const QString& AProjectName, bool AExpectLoaded = true,
                                          TOnShowSettingsEvent AOnExcel = {})
    {
        auto fin = NewKernel();
        fin->OnExcel = std::move(AOnExcel);
        IniFile project(AProjectName);
        EXPECT_EQ(fin->LoadFromIniFile(project, AProjectName, nullptr), AExpectLoaded);
        EXPECT_EQ(fin->GetIniFile(), nullptr);
        return fin;
    }

    static QStringList UsedNames(const TFinance& AFin)
    {
        QStringList names;
        for (const TParameter* parameter : AFin.Parameters())
            names << parameter->Name;
        return names;
    }

    static QString NameOf(const TParameter* AParameter)
    {
        return AParameter ? AParameter->Name : QStringLiteral("<none>");
    }

    // Every switch of the catalogue as "array/rate=0|1", in catalogue order.
    static QStringList Switches(const TFinance& AFin)
    {
        QStringList switches;
        for (const TRatesArray* array : AFin.RatesGrid().List())
            for (const auto& rate : array->Rates)
                switches << array->Name + u'/' + rate->Name + (rate->Valid ? "=1" : "=0");
        return switches;
    }

    // The switches the catalogue starts with for the kernel's current columns.
    static QStringList DefaultSwitches(TFinance& AFin)
    {
        const QStringList current = Switches(AFin);
        AFin.ReadFromIni(IniFile::FromBytes({}));
        const QStringList defaults = Switches(AFin);
        EXPECT_EQ(defaults.size(), current.size());
        return defaults;
    }

    // A project file as the bytes of UTF-16 LE with BOM.
    static QByteArray ProjectBytes(const QString& AText)
    {
        return Utf16Text::LittleEndianBom + Utf16Text::LittleEndian(AText.toStdU16String());
    }

    QTemporaryDir Dir;
    TScriptedUserLink User;
    int SettingsShown = 0;
};
