// Projects saved under each language the program ships and opened under each other one, with
// the language files the build writes beside the program.
#include "ProjectFixture.h"

#include "LanguageTexts.h"

namespace {

const QStringList Languages{"English", "Русский", "Français", "Deutsch", "Italiano", "Español"};

class ProjectLanguagesTest : public ProjectFixture {
protected:
    ~ProjectLanguagesTest() override
    {
        CurrentLanguage = QStringLiteral("English");
        TranslationFileName.clear();
    }

    // The program as it starts under ALanguage: its text table translated from the real file.
    static void StartIn(const QString& ALanguage)
    {
        CurrentLanguage = ALanguage;
        TranslationFileName = QStringLiteral(TAVRISOL_TRANSLATIONS_DIR "/") + ALanguage + ".txt";
        ResetTextTable();
        if (ALanguage != "English")
            TranslateConstants(IniFile(TranslationFileName));
    }

    static std::vector<bool> SwitchValues(const TFinance& AFin)
    {
        std::vector<bool> values;
        for (const TRatesArray* array : AFin.RatesGrid().List())
            for (const auto& rate : array->Rates)
                values.push_back(rate->Valid);
        return values;
    }
};

TEST_F(ProjectLanguagesTest, AProjectOpensWithItsRolesAndSwitchesInEveryLanguage)
{
    const QString data = WriteFile("sales.csv", SalesCsv);
    for (const bool namesItsLanguage : {true, false}) {
        for (const QString& savedIn : Languages) {
            StartIn(savedIn);
            // The probe alone would take Date and no money column: only the project brings
            // Shipped and Qty back.
            auto saved = OpenData(data, "Shipped", "Qty", {"Shipped", "Product", "Region"});
            for (TRatesArray* array : saved->RatesGrid().List())
                for (const auto& rate : array->Rates)
                    rate->Valid = !rate->Valid;
            const QString projectName = Dir.filePath(savedIn + ".qlm");
            {
                IniFile project(projectName);
                FillProject(*saved, project);
                if (!namesItsLanguage)
                    project.EraseSection(SectionHeader);
                project.UpdateFile();
            }
            // Written as the interface language writes them.
            const IniFile written(projectName);
            EXPECT_TRUE(written.ValueExists(SectionKernel, SMoney)) << savedIn.toStdString();
            EXPECT_TRUE(written.ValueExists("RatesReport", SSum + ", " + SBasePeriod)) << savedIn.toStdString();

            for (const QString& openedIn : Languages) {
                SCOPED_TRACE((savedIn + " opened in " + openedIn + (namesItsLanguage ? "" : ", no [Header]"))
                                 .toStdString());
                StartIn(openedIn);
                auto reopened = OpenProject(projectName);
                EXPECT_EQ(NameOf(reopened->ParameterTime()), "Shipped");
                EXPECT_EQ(NameOf(reopened->ParameterMoney()), "Qty");
                EXPECT_EQ(UsedNames(*reopened), QStringList({"Shipped", "Product", "Region"}));
                EXPECT_EQ(SwitchValues(*reopened), SwitchValues(*saved));
                EXPECT_EQ(SettingsShown, 0);
            }
        }
    }
}

}  // namespace
