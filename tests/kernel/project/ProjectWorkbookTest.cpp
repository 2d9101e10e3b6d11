#include "ProjectFixture.h"

#include "XlsxBook.h"

namespace {

// A sheet with its column names in row 1 and six data rows below them (rows 2 to 7).
QString WriteSalesWorkbook(const QString& AFileName)
{
    XlsxBook book(AFileName);
    lxw_worksheet* sheet = book.AddSheet();
    const char* regions[] = {"North", "South", "North", "East", "South", "West"};
    const char* products[] = {"Tea", "Coffee", "Coffee", "Tea", "Cocoa", "Tea"};
    worksheet_write_string(sheet, 0, 0, "Region", nullptr);
    worksheet_write_string(sheet, 0, 1, "Product", nullptr);
    worksheet_write_string(sheet, 0, 2, "Amount", nullptr);
    for (int row = 0; row < 6; ++row) {
        worksheet_write_string(sheet, lxw_row_t(row + 1), 0, regions[row], nullptr);
        worksheet_write_string(sheet, lxw_row_t(row + 1), 1, products[row], nullptr);
        worksheet_write_number(sheet, lxw_row_t(row + 1), 2, 10.5 + row, nullptr);
    }
    book.Close();
    return AFileName;
}

}  // namespace

TEST_F(ProjectFixture, RangeDialogOnReopeningOnlyForADataBottomOfTheUsersOwn)
{
    struct Case {
        const char* Name;
        int DataBottom;  // what the user leaves in the range dialog
        QStringList Keys;
        int AskedOnReopening;
    };
    const std::vector<Case> cases{
        {"automatic range kept", 7, {"HeaderTop", "HeaderBottom", "DataTop", "Left", "Right"}, 0},
        {"data bottom changed", 5,
         {"HeaderTop", "HeaderBottom", "DataTop", "DataBottom", "Left", "Right"}, 1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Name);
        const QString folder = QString("case%1/").arg(i);
        QDir().mkpath(Dir.filePath(folder));
        const QString data = WriteSalesWorkbook(Dir.filePath(folder + "sales.xlsx"));

        int askedOnOpening = 0;
        auto saved = OpenData(data, "", "Amount", {"Region", "Product"}, [&](TFinance* AKernel) {
            ++askedOnOpening;
            THeaderData range = AKernel->HeaderData();
            EXPECT_EQ(range.DataBottom, 7);
            range.DataBottom = c.DataBottom;
            AKernel->SetHeaderData(range);
            return true;
        });
        // Opened by itself, a workbook always asks for its range.
        EXPECT_EQ(askedOnOpening, 1);
        const QString projectName = Dir.filePath(folder + "sales.qlm");
        SaveProject(*saved, projectName);
        const IniFile written(projectName);
        EXPECT_EQ(written.ReadSection("HeaderData"), c.Keys);

        int askedOnReopening = 0;
        int bottomShown = 0;
        auto reopened = OpenProject(projectName, true, [&](TFinance* AKernel) {
            ++askedOnReopening;
            bottomShown = AKernel->HeaderData().DataBottom;
            return true;
        });
        EXPECT_EQ(askedOnReopening, c.AskedOnReopening);
        if (askedOnReopening > 0) {
            // The dialog starts from the automatic range, not from the stored one.
            EXPECT_EQ(bottomShown, 7);
        }
        EXPECT_EQ(UsedNames(*reopened), QStringList({"Region", "Product"}));
        EXPECT_EQ(NameOf(reopened->ParameterMoney()), "Amount");
    }
}
