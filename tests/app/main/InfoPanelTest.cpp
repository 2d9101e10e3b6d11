#include "AppFixture.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

namespace {

class InfoPanelTest : public AppFixture {
protected:
    QTableWidget& Info() const { return *Ui().sgInfo; }
    TRatesArray& Rates() const { return Kernel().RatesGrid().InfoPanel; }

    void Select(TCluster* ACluster)
    {
        Form1->FSelectedObject = ACluster;
        Form1->FillInfo(ACluster);
    }
    void Select(TParameter* AParameter)
    {
        Form1->FSelectedObject = AParameter;
        Form1->FillInfo(nullptr);
    }
    // Only the named rates of the info panel switched on.
    void SwitchOnOnly(const QStringList& ANames) const
    {
        for (const auto& rate : Rates().Rates)
            rate->Valid = ANames.contains(rate->Name);
    }
    QList<QStringList> Lines() const
    {
        QList<QStringList> lines;
        for (int row = 0; row < Info().rowCount(); ++row) {
            const QTableWidgetItem* value = Info().item(row, 1);
            lines.append({Info().item(row, 0)->text(), value ? value->text() : QString()});
        }
        return lines;
    }
};

TEST_F(InfoPanelTest, AClusterShowsItsHeadingAndEveryValidRateUnshortened)
{
    OpenSales();
    Select(ShownCluster("Region", "North"));
    ASSERT_EQ(Info().rowCount(), Rates().Count() + 1);
    EXPECT_EQ(Lines().first(), QStringList({"Region > North", ""}));

    SwitchOnOnly({"Sum", "Count", "Share by Count"});
    Select(ShownCluster("Region", "North"));
    EXPECT_EQ(Lines(), QList<QStringList>({{"Region > North", ""},
                                            {"Sum", "$260.50"},
                                            {"Count", "4"},
                                            {"Share by Count", "40.0%"}}));

    // Every rate off: the heading alone.
    SwitchOnOnly({});
    Select(ShownCluster("Region", "South"));
    EXPECT_EQ(Lines(), QList<QStringList>({{"Region > South", ""}}));
}

TEST_F(InfoPanelTest, TheTimeColumnsHeaderShowsAllUnderTheTimeColumnsName)
{
    OpenSales();
    SwitchOnOnly({"Count", "Sum"});
    // Selecting the time column's header selects All.
    Select(Kernel().All());
    EXPECT_EQ(Lines(), QList<QStringList>({{"Date > All", ""}, {"Sum", "$1,035.75"}, {"Count", "10"}}));
}

TEST_F(InfoPanelTest, AColumnShowsItsPropertiesAndTheNextHeadingNoneOfThem)
{
    OpenSales();
    TParameter* region = ShownCluster("Region", "North")->Parameter;
    Select(region);
    const QList<QStringList> lines = Lines();
    ASSERT_EQ(lines.size(), int(region->GetProperties().size()));
    EXPECT_TRUE(lines.contains(QStringList({"Unique values", "4"})));
    EXPECT_TRUE(lines.contains(QStringList({"Count", "10"})));

    // The heading row's second cell held a property's value: it is emptied.
    Select(ShownCluster("Region", "East"));
    EXPECT_EQ(Lines().first(), QStringList({"Region > East", ""}));

    // Nothing selected: the grid keeps what it shows.
    const QList<QStringList> before = Lines();
    Form1->FSelectedObject = {};
    Form1->FillInfo(nullptr);
    EXPECT_EQ(Lines(), before);
}

TEST_F(InfoPanelTest, TheSecondColumnFillsTheRestOfTheWidthWhicheverItIs)
{
    Form1->show();
    Info().resize(300, 200);
    QHeaderView& columns = *Info().horizontalHeader();
    const auto viewWidth = [this] { return Info().viewport()->width(); };
    ASSERT_GT(viewWidth(), 200);

    columns.resizeSection(0, 120);
    EXPECT_EQ(columns.sectionSize(1), viewWidth() - 120);
    // A hand-made width of the second column does not last.
    columns.resizeSection(1, 40);
    EXPECT_EQ(columns.sectionSize(1), viewWidth() - 120);
    // The grid grows: so does the second column.
    Info().resize(360, 200);
    EXPECT_EQ(columns.sectionSize(1), viewWidth() - 120);

    // Swapped, "Rate" stands second and fills the rest.
    columns.moveSection(1, 0);
    columns.resizeSection(1, 90);
    EXPECT_EQ(columns.sectionSize(0), viewWidth() - 90);
}

// The names of the statistics and of a column's properties stand whole in every language,
// with the rate column first or swapped into second place: no name is cut to "…". The panel
// widens for them and keeps the values in sight.
TEST_F(InfoPanelTest, EveryNameStandsWholeInEveryLanguage)
{
    const auto standsWhole = [this](const QString& AWhat, int AFirstLabelRow) {
        QTableWidget& info = Info();
        // The margins the style leaves on both sides of a cell's text, and the grid line.
        const int margins = 2 * (info.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &info) + 1);
        const int room = info.columnWidth(0) - (info.showGrid() ? 1 : 0);
        const QFontMetrics metrics(info.font());
        ASSERT_GT(info.rowCount(), AFirstLabelRow + 1) << AWhat.toStdString();
        for (int row = AFirstLabelRow; row < info.rowCount(); ++row) {
            const QString name = info.item(row, 0)->text();
            EXPECT_LE(metrics.horizontalAdvance(name) + margins, room) << AWhat.toStdString() << ": " << name.toStdString();
        }
    };
    for (const char* language : {"English", "Русский", "Français", "Deutsch", "Italiano", "Español"}) {
        SCOPED_TRACE(language);
        // The names come from the text table.
        UseTextsOf(QString::fromUtf8(language));
        ASSERT_EQ(SShareByCount == QLatin1String("Share by Count"), language == std::string("English"));
        RestartForms();
        OpenSales();
        ShowForm();
        ClickCluster("Region", "North");
        standsWhole(QStringLiteral("statistics"), 1);
        // The panel has widened, once laid out, to keep room for the values beside the names.
        EXPECT_TRUE(WaitFor([this] { return Info().columnWidth(1) >= 100; })) << Info().columnWidth(1);
        EXPECT_LE(Info().columnWidth(0) + Info().columnWidth(1), Info().viewport()->width());
        ClickColumnHeader("Region");
        standsWhole(QStringLiteral("properties"), 0);

        // "Rate" dragged behind "Value" fills the rest, yet never less than its names.
        QHeaderView& columns = *Info().horizontalHeader();
        columns.moveSection(1, 0);
        ClickCluster("Region", "South");
        standsWhole(QStringLiteral("statistics, swapped"), 1);
        columns.moveSection(1, 0);
    }
}

}  // namespace
