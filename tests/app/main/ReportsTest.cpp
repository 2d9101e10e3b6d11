// The spreadsheet and word-processor reports of the real main window, written to real files
// and read back: the workbook through the program's own workbook reader and its package
// parts, the document from its content.xml.
#include "AppFixture.h"

#include "Cluster.h"
#include "OdtContent.h"
#include "PackagePart.h"
#include "Parameter.h"
#include "PivotChart.h"
#include "Rates.h"
#include "SqliteFile.h"
#include "TestFormats.h"
#include "UrlOpener.h"
#include "Workbook.h"

#include <QChartView>
#include <QClipboard>
#include <QMessageBox>
#include <QXmlStreamReader>

#include <map>

namespace {

// A picture of a sheet and the cell its top-left corner sits on (1-based).
struct TSheetPicture {
    int Row = 0;
    int Col = 0;
    QImage Image;
};

// A relationship target as a part name: "../media/image1.png" of a part in "xl/drawings".
QString PartOfTarget(const QString& ATarget)
{
    return ATarget.startsWith(QLatin1String("../")) ? QStringLiteral("xl/") + ATarget.mid(3) : ATarget;
}

// The relationships of a part by their id.
std::map<QString, QString> Relationships(const QString& AFile, const QString& ARelsPart)
{
    std::map<QString, QString> targets;
    if (!PackagePart::Has(AFile, ARelsPart))
        return targets;
    for (const QXmlStreamAttributes& relation :
         PackagePart::Elements(PackagePart::Read(AFile, ARelsPart), QStringLiteral("Relationship")))
        targets[relation.value("Id").toString()] = PartOfTarget(relation.value("Target").toString());
    return targets;
}

// The pictures of sheet ASheet (1-based) in the order they were pasted.
std::vector<TSheetPicture> SheetPictures(const QString& AFile, int ASheet)
{
    std::vector<TSheetPicture> pictures;
    const QString sheetRels = QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(ASheet);
    for (const auto& [id, drawing] : Relationships(AFile, sheetRels)) {
        const QString name = drawing.section(u'/', -1);
        const auto images = Relationships(AFile, QStringLiteral("xl/drawings/_rels/%1.rels").arg(name));
        QXmlStreamReader xml(PackagePart::Read(AFile, drawing));
        bool inFrom = false;
        TSheetPicture picture;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"from")
                inFrom = false;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"from")
                inFrom = true;
            else if (inFrom && xml.name() == u"row")
                picture.Row = xml.readElementText().toInt() + 1;
            else if (inFrom && xml.name() == u"col")
                picture.Col = xml.readElementText().toInt() + 1;
            else if (xml.name() == u"blip") {
                const QString image = images.at(xml.attributes().value("r:embed").toString());
                picture.Image = QImage::fromData(PackagePart::Read(AFile, image)).convertToFormat(QImage::Format_RGB32);
                pictures.push_back(picture);
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }
    return pictures;
}

// Whether the font of the cell is bold, from the workbook's styles.
bool IsBold(const QString& AFile, const Workbook& ABook, int ARow, int ACol)
{
    QXmlStreamReader xml(PackagePart::Read(AFile, QStringLiteral("xl/styles.xml")));
    std::vector<bool> boldFonts;
    std::vector<int> cellFonts;
    bool inFonts = false;
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() || xml.isEndElement()) {
            const bool start = xml.isStartElement();
            if (xml.name() == u"fonts")
                inFonts = start;
            else if (xml.name() == u"cellXfs")
                inCellFormats = start;
            else if (start && inFonts && xml.name() == u"font")
                boldFonts.push_back(false);
            else if (start && inFonts && xml.name() == u"b")
                boldFonts.back() = true;
            else if (start && inCellFormats && xml.name() == u"xf")
                cellFonts.push_back(xml.attributes().value("fontId").toInt());
        }
    }
    int format = -1;
    ABook.GetCellValue(ARow, ACol, format);
    const int font = format < 0 ? 0 : cellFonts.at(std::size_t(format));
    return boldFonts.at(std::size_t(font));
}

// The texts of a row of the active sheet, cells between tabs, without the empty ones at its end.
QString RowText(const Workbook& ABook, int ARow)
{
    QStringList cells;
    for (int col = 1; col <= ABook.ColCount(); ++col)
        cells << ABook.GetStringFromCell(ARow, col);
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells.join(u'\t');
}

QStringList SheetNames(const Workbook& ABook)
{
    QStringList names;
    for (int sheet = 1; sheet <= ABook.SheetCount(); ++sheet)
        names << ABook.SheetName(sheet);
    return names;
}

class ReportsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("reports")));
        FReports = Folder.filePath(QStringLiteral("reports"));
        Form1->SetReportFolder(FReports);
        SetUrlOpener([this](const QUrl& AUrl) {
            FOpened << AUrl.toLocalFile();
            return FProgramTakesFile;
        });
        Form1->FIsFirstActivate = false;
        Form1->resize(1200, 800);
        ShowForm();
    }

    void TearDown() override
    {
        SetUrlOpener({});
        AppFixture::TearDown();
    }

    // Runs a report's action, answers the message box it ends with (kept in FMessage) and
    // answers the file the report opened.
    QString RunReport(QAction* AReport)
    {
        FMessage.clear();
        AnswerNextModal([this](QWidget* AModal) {
            auto* box = qobject_cast<QMessageBox*>(AModal);
            FMessage = box ? box->text() : QStringLiteral("(not a message box)");
            AModal->close();
        });
        const qsizetype before = FOpened.size();
        AReport->trigger();
        EXPECT_EQ(FOpened.size(), before + 1) << "opened: " << FOpened.join(", ").toStdString();
        return FOpened.size() > before ? FOpened.last() : QString();
    }

    std::unique_ptr<Workbook> RunExcel()
    {
        FFile = RunReport(Ui().acReportInExcel);
        return OpenWorkbook(FFile, TestFormats::UnitedStates());
    }

    TOdtContent RunWord()
    {
        FFile = RunReport(Ui().acReportInWord);
        return ReadContent(FFile);
    }

    // A register whose columns need the spreadsheet's sheet-name rules: a long name, one with a
    // slash and a colon, two alike in their first 30 characters but for case, one named like
    // the first sheet. Opened with Date as time and Amount as money.
    void OpenAwkwardNames()
    {
        const QString data = WriteFile(
            QStringLiteral("Awkward.csv"),
            {"Date,Amount,Customer segment of the buyer: long,Region/Zone: East,"
             "Product category of the order item,PRODUCT CATEGORY OF THE ORDER ITEM CODE,ALL",
             "1/5/2024,10,Retail,N/E,Tea,T1,x", "1/9/2024,20,Retail,S/W,Coffee,C1,y",
             "2/2/2024,30,Office,N/E,Tea,T2,x"});
        const QString project = WriteProject(
            QStringLiteral("Awkward.qlm"), data, QStringLiteral("Date"), QStringLiteral("Amount"),
            {"Date", "Customer segment of the buyer: long", "Region/Zone: East", "Product category of the order item",
             "PRODUCT CATEGORY OF THE ORDER ITEM CODE", "ALL"});
        Form1->OpenData(project, QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
    }

    // The sales register without a time column: Region and Manager used, Amount as money.
    void OpenSalesWithoutTime()
    {
        const QString project = WriteProject(QStringLiteral("Sales.qlm"), WriteSales(), QString(),
                                             QStringLiteral("Amount"), {"Region", "Manager"});
        Form1->OpenData(project, QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
    }

    // North applied as a filter through the filter bar; Bob, who sold there, left pending as
    // the next one.
    void FilterNorthWithBobPending()
    {
        ClickCluster("Region", "North");
        ClickLastFilterButton();
        ClickCluster("Manager", "Bob");
        ASSERT_EQ(Kernel().Filters().size(), 2u);  // All and North
        ASSERT_NE(Form1->FFilterCandidate, nullptr);
    }

    // The closing message of a report that wrote FFile, after its first words.
    QString Finished(const QString& AWords) const
    {
        return AWords + "\n\nThe report was written to the file:\n" + QDir::toNativeSeparators(FFile);
    }

    // The pressed state of the four style buttons beside the chart.
    std::vector<bool> StyleButtonsPressed() const
    {
        std::vector<bool> pressed;
        for (const QToolButton* button : {Ui().spLine, Ui().spCompareLines, Ui().spPie, Ui().spHistogram})
            pressed.push_back(button->isChecked());
        return pressed;
    }

    // The rows that a chart's picture takes on a sheet of the default row height.
    int ChartRows() const { return Form1->Chart()->height() / 15; }
    QSize ChartSize() const { return Form1->Chart()->size(); }

    QString FReports;
    QStringList FOpened;
    bool FProgramTakesFile = true;
    QString FMessage;
    QString FFile;
};

TEST(MakeSheetName, KeepsThirtyCharactersWithoutTheForbiddenOnes)
{
    const struct {
        QString Text;
        QString Name;
    } cases[] = {
        {"Region", "Region"},
        {"Customer segment of the buyer, long name", "Customer segment of the buyer,"},
        {"Region/Zone: East", "Region_Zone_ East"},
        {"a*b/c:d?e[f\\g]h", "a_b_c_d_e_f_g_h"},
        {"Регион продаж", "Регион продаж"},
        {"", ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(MakeSheetName(test.Text), test.Name) << test.Text.toStdString();
}

TEST_F(ReportsTest, SheetsAreNamedAfterTheColumnsAsTheSpreadsheetAllows)
{
    OpenAwkwardNames();
    ASSERT_EQ(Kernel().Parameters().size(), 6u);
    const auto book = RunExcel();
    EXPECT_EQ(SheetNames(*book), QStringList({"All", "Customer segment of the buyer_", "Region_Zone_ East",
                                              "Product category of the order ", "PRODUCT CATEGORY O Field_4",
                                              "ALL Field_5"}));
    EXPECT_EQ(book->ActiveSheet(), 1);
    EXPECT_EQ(FMessage, Finished("Report in Excel is finished"));
    EXPECT_EQ(QDir(FReports).entryList(QDir::Files), QStringList(QFileInfo(FFile).fileName()));
}

TEST_F(ReportsTest, TheFirstSheetDescribesTheWholeDataWithItsFastPivotAndTwoCharts)
{
    OpenSales();
    const QString source = Form1->FFileName;
    QGuiApplication::clipboard()->setText("the user's");
    const auto book = RunExcel();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's");
    EXPECT_EQ(SheetNames(*book), QStringList({"All", "Region", "Manager"}));

    EXPECT_EQ(RowText(*book, 1), "Report generated by Tavrisol Pivot Table");
    EXPECT_TRUE(IsBold(FFile, *book, 1, 1));
    EXPECT_EQ(RowText(*book, 2), source);
    EXPECT_FALSE(IsBold(FFile, *book, 2, 1));
    EXPECT_EQ(RowText(*book, 3), "");
    EXPECT_EQ(RowText(*book, 4), "All, Dates\t1/5/2024 - 2/27/2024");
    EXPECT_EQ(RowText(*book, 5), "Current period, Dates\t2/1/2024 - 2/27/2024");
    EXPECT_EQ(RowText(*book, 6), "Base period, Dates\t1/1/2024 - 1/27/2024");
    EXPECT_EQ(RowText(*book, 7), "");

    // The Fast Pivot Table of the time column: its name over its clusters.
    const TParameter& date = *Kernel().ParameterTime();
    const int clusters = int(date.Clusters.size());
    EXPECT_EQ(book->GetStringFromCell(8, 1), "Date");
    const auto& fastRates = Kernel().RatesGrid().FastPivot.Rates;
    const auto firstValid =
        std::find_if(fastRates.begin(), fastRates.end(), [](const auto& ARate) { return ARate->Valid; });
    ASSERT_NE(firstValid, fastRates.end());
    EXPECT_EQ(book->GetStringFromCell(8, 2), (*firstValid)->Name);
    for (int k = 0; k < clusters; ++k)
        EXPECT_EQ(book->GetStringFromCell(9 + k, 1), date.Clusters[std::size_t(k)]->Name);
    EXPECT_EQ(book->RowCount(), 8 + clusters);

    // The line of the whole data right under the grid, then its two periods' lines.
    const int line = 8 + clusters + 1;
    const auto pictures = SheetPictures(FFile, 1);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].Row, line);
    EXPECT_EQ(pictures[1].Row, line + ChartRows() + 1);
    for (const TSheetPicture& picture : pictures) {
        EXPECT_EQ(picture.Col, 1);
        EXPECT_EQ(picture.Image.size(), ChartSize());
    }
}

TEST_F(ReportsTest, AColumnsSheetHoldsItsPropertiesFastPivotPieAndHistogram)
{
    OpenSales();
    TParameter& region = *UsedColumn("Region");
    QStringList properties;
    for (const auto& property : region.GetProperties())
        properties << property->Name + "\t" + property->Value;
    ASSERT_EQ(properties.size(), 9);
    const auto book = RunExcel();

    book->SetActiveSheet(2);
    EXPECT_EQ(RowText(*book, 1), "Analysis by parameter:\tRegion");
    EXPECT_TRUE(IsBold(FFile, *book, 1, 1));
    EXPECT_FALSE(IsBold(FFile, *book, 1, 2));
    EXPECT_EQ(RowText(*book, 2), "");
    for (int i = 0; i < properties.size(); ++i) {
        EXPECT_EQ(RowText(*book, 3 + i), properties[i]);
        EXPECT_TRUE(IsBold(FFile, *book, 3 + i, 1));
    }
    const int lastProperty = 3 + int(properties.size()) - 1;
    EXPECT_EQ(RowText(*book, lastProperty + 1), "");
    const int grid = lastProperty + 2;
    EXPECT_EQ(book->GetStringFromCell(grid, 1), "Region");
    const QStringList shown = {"South", "North", "East", "West"};
    for (int k = 0; k < shown.size(); ++k)
        EXPECT_EQ(book->GetStringFromCell(grid + 1 + k, 1), shown[k]);
    EXPECT_EQ(book->RowCount(), grid + int(shown.size()));

    const auto pictures = SheetPictures(FFile, 2);
    ASSERT_EQ(pictures.size(), 2u);
    const int pie = grid + int(shown.size()) + 2;
    EXPECT_EQ(pictures[0].Row, pie);
    EXPECT_EQ(pictures[1].Row, pie + ChartRows() + 1);
    for (const TSheetPicture& picture : pictures)
        EXPECT_EQ(picture.Image.size(), ChartSize());
    // The last picture, the last column's histogram, is drawn whole although the report took
    // it before the window had its next event: the window draws the same when asked for it.
    ClickColumnHeader("Manager");
    QTest::mouseClick(Ui().spHistogram, Qt::LeftButton);
    QApplication::processEvents();
    const auto managerPictures = SheetPictures(FFile, 3);
    ASSERT_EQ(managerPictures.size(), 2u);
    EXPECT_EQ(managerPictures[1].Image, Form1->Chart()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// The Fast Pivot Table and the properties carry their amounts, counts and shares as numbers
// that a spreadsheet sums, shown as the grid shows them; names, trends and dates stay texts.
// A number is the statistic as computed, not as the grid rounds it: the four regions' shares
// shown as 25.2 %, 54.1 %, 19.8 % and 1.0 % add up to exactly 100 %. Columns are wide enough
// for their numbers.
TEST_F(ReportsTest, AmountsCountsAndSharesAreNumbersShownAsTheGridShowsThem)
{
    OpenSales();
    const TParameter& region = *UsedColumn("Region");
    std::vector<const TRate*> rates;
    for (const auto& rate : Kernel().RatesGrid().FastPivot.Rates)
        if (rate->Valid)
            rates.push_back(rate.get());
    const auto book = RunExcel();
    book->SetActiveSheet(2);

    // The properties: the counts are numbers, the named extremes texts.
    const std::map<QString, TCellKind> properties = {
        {"Unique values", TCellKind::Number}, {"Count", TCellKind::Number}, {"Max Sum", TCellKind::String}};
    for (int row = 3; !book->GetStringFromCell(row, 1).isEmpty(); ++row) {
        const auto kind = properties.find(book->GetStringFromCell(row, 1));
        int format = -1;
        if (kind != properties.end()) {
            EXPECT_EQ(book->GetCellValue(row, 2, format).Kind, kind->second) << kind->first.toStdString();
        }
    }

    int grid = 3;
    while (grid <= book->RowCount() && book->GetStringFromCell(grid, 1) != "Region")
        ++grid;
    ASSERT_LE(grid, book->RowCount());
    std::map<int, int> longest;  // column: the length of its longest number
    double shares = 0;
    double shownShares = 0;
    for (std::size_t r = 0; r < rates.size(); ++r) {
        const int col = 2 + int(r);
        const TRate& rate = *rates[r];
        EXPECT_EQ(book->GetStringFromCell(grid, col), rate.Name);
        const bool number = rate.RateType == rtSum || rate.RateType == rtAverage || rate.RateType == rtCount
                            || rate.RateType == rtShareSum || rate.RateType == rtShareCount;
        for (std::size_t k = 0; k < region.Clusters.size(); ++k) {
            const TCluster& cluster = *region.Clusters[k];
            const int row = grid + 1 + int(k);
            const QString shown = cluster.RateValueAsStrByRate(rate, false);
            SCOPED_TRACE((rate.Name + ", " + cluster.Name + ": " + shown).toStdString());
            int format = -1;
            const TCellValue value = book->GetCellValue(row, col, format);
            EXPECT_EQ(book->GetStringFromCell(row, col), shown);
            EXPECT_EQ(value.Kind, number ? TCellKind::Number : TCellKind::String);
            if (!number)
                continue;
            const TCluster& object = rate.PeriodType == ptBase      ? *cluster.BasePeriod()
                                     : rate.PeriodType == ptCurrent ? *cluster.CurrentPeriod()
                                                                    : cluster;
            const double computed = double(object.RateValueByRateType(rate.RateType).AsExtended());
            const bool share = rate.RateType == rtShareSum || rate.RateType == rtShareCount;
            EXPECT_DOUBLE_EQ(value.Number, share ? computed / 100 : computed);
            if (share) {
                EXPECT_EQ(book->FormatString(format), "#,##0.0%");
            }
            if (rate.PeriodType == ptDefault && rate.RateType == rtShareSum) {
                shares += value.Number;
                shownShares += shown.chopped(1).toDouble();
            }
            longest[col] = std::max(longest[col], int(shown.size()));
        }
    }
    EXPECT_NEAR(shownShares, 100.1, 1e-9);
    EXPECT_NEAR(shares, 1, 1e-15);
    ASSERT_FALSE(longest.empty());
    // Every column with numbers is as wide as its longest number at least; a column without a
    // width of its own has the spreadsheet's default.
    std::map<int, double> widths;
    for (const QXmlStreamAttributes& column :
         PackagePart::Elements(PackagePart::Read(FFile, "xl/worksheets/sheet2.xml"), "col")) {
        for (int col = column.value("min").toInt(); col <= column.value("max").toInt(); ++col)
            widths[col] = column.value("width").toDouble();
    }
    for (const auto& [col, length] : longest)
        EXPECT_GE(widths.count(col) ? widths[col] : 8.43, length) << "column " << col;
}

// With "Clear values" the Fast Pivot Table shows plain numbers, trends too, and the sheet that
// pastes it holds them as computed; a trend grown from nothing has no number: the grid, and so
// the sheet, show "+∞" as the Full Pivot Table does, never the kernel's stand-in.
TEST_F(ReportsTest, PlainValuesAreNumbersButATrendGrownFromNothing)
{
    OpenSales();
    Ui().acClearValues->trigger();
    ASSERT_TRUE(Ui().acClearValues->isChecked());
    const TParameter& region = *UsedColumn("Region");
    const auto& rates = Kernel().RatesGrid().FastPivot.Rates;
    const auto trend = std::find_if(rates.begin(), rates.end(), [](const auto& ARate) {
        return ARate->Valid && ARate->RateType == rtTrendSumComb;
    });
    ASSERT_NE(trend, rates.end());
    int col = 2;
    for (auto rate = rates.begin(); rate != trend; ++rate)
        col += (*rate)->Valid ? 1 : 0;
    const auto book = RunExcel();
    book->SetActiveSheet(2);
    int grid = 3;
    while (grid <= book->RowCount() && book->GetStringFromCell(grid, 1) != "Region")
        ++grid;
    ASSERT_EQ(book->GetStringFromCell(grid, col), "Trend by sum");

    int fromNothing = 0;
    for (std::size_t k = 0; k < region.Clusters.size(); ++k) {
        const TCluster& cluster = *region.Clusters[k];
        SCOPED_TRACE(cluster.Name.toStdString());
        const int row = grid + 1 + int(k);
        const TValue computed = cluster.RateValueByRateType(rtTrendSumComb);
        int format = -1;
        const TCellValue value = book->GetCellValue(row, col, format);
        if (IsTrendFromNothing(rtTrendSumComb, computed)) {
            ++fromNothing;
            EXPECT_EQ(value.Kind, TCellKind::String);
            EXPECT_EQ(book->GetStringFromCell(row, col), "+∞");
        } else {
            EXPECT_EQ(value.Kind, TCellKind::Number);
            EXPECT_DOUBLE_EQ(value.Number, double(computed.AsExtended()));
        }
    }
    // East and West sold nothing in the base period.
    EXPECT_EQ(fromNothing, 2);
}

TEST_F(ReportsTest, TheFilterLineListsTheAppliedFiltersOnly)
{
    OpenSales();
    FilterNorthWithBobPending();
    const QString north = Form1->FFilterSpeedButtons[1]->text();
    const auto book = RunExcel();
    EXPECT_EQ(RowText(*book, 2), Form1->FFileName);
    EXPECT_EQ(RowText(*book, 3), "Filters:\t" + north);
    EXPECT_TRUE(IsBold(FFile, *book, 3, 1));
    EXPECT_EQ(RowText(*book, 4), "");
    EXPECT_EQ(RowText(*book, 5).section('\t', 0, 0), "All, Dates");
    EXPECT_EQ(RowText(*book, 6).section('\t', 0, 0), "Current period, Dates");
    EXPECT_EQ(RowText(*book, 7).section('\t', 0, 0), "Base period, Dates");
    EXPECT_EQ(book->GetStringFromCell(9, 1), "Date");
    // The report ran on the filtered data.
    EXPECT_EQ(Kernel().Filters().size(), 2u);
}

TEST_F(ReportsTest, WithoutATimeColumnOnlyTheTitleAndOnePiePerColumn)
{
    OpenSalesWithoutTime();
    FilterNorthWithBobPending();
    const auto book = RunExcel();
    EXPECT_EQ(SheetNames(*book), QStringList({"All", "Region", "Manager"}));
    EXPECT_EQ(book->RowCount(), 3);
    EXPECT_EQ(RowText(*book, 3).section('\t', 0, 0), "Filters:");
    EXPECT_TRUE(SheetPictures(FFile, 1).empty());
    for (int sheet : {2, 3}) {
        book->SetActiveSheet(sheet);
        const auto pictures = SheetPictures(FFile, sheet);
        ASSERT_EQ(pictures.size(), 1u) << sheet;
        // The pie stands a row under the Fast Pivot Table, the grid's last row.
        EXPECT_EQ(pictures[0].Row, book->RowCount() + 2) << sheet;
    }
}

TEST_F(ReportsTest, ADatabaseOpenedByItselfIsNamedWithoutItsPassword)
{
    OpenSales();
    // As a database source opened by itself leaves the window: its connection string, which
    // is its name, and its query.
    Form1->FFileName = "Provider=PostgreSQL;Host=db.example.org;Database=sales;User ID=ann;PWD={s3cr;et}";
    Form1->FADOString = Form1->FFileName;
    Form1->FSQL = "SELECT * FROM sales";
    const auto book = RunExcel();
    EXPECT_EQ(RowText(*book, 2), "Provider=PostgreSQL;Host=db.example.org;Database=sales;User ID=ann;PWD=***");
    EXPECT_FALSE(RowText(*book, 2).contains("s3cr"));
}

// A database is named by its connection string when it was opened by itself, and by its
// project when it was opened through one; both reports are written for both.
TEST_F(ReportsTest, ADatabaseSourceIsNamedByItsConnectionStringOrItsProject)
{
    const QString database = Folder.filePath("Sales.sqlite");
    WriteSqliteFile(database, {"CREATE TABLE Sales (Day DATE, Region TEXT, Amount REAL)",
                               "INSERT INTO Sales VALUES ('2024-01-05', 'North', 100.5)",
                               "INSERT INTO Sales VALUES ('2024-02-02', 'South', 200)"});
    const QString connection = "Provider=SQLite;Data Source=" + database;
    AnswerSettings("Day", "Amount", {"Day", "Region", "Amount"});
    Form1->OpenData(connection, "SELECT * FROM Sales");
    ASSERT_TRUE(Form1->IsFileOrDBOpened());
    // Saved as a project and opened again, as a user keeps a query.
    const QString project = Folder.filePath("Sales.qlm");
    AnswerFileDialog(project);
    Ui().acSaveAs->trigger();
    ASSERT_TRUE(QFile::exists(project));

    for (const QString& source : {connection, project}) {
        SCOPED_TRACE(source.toStdString());
        if (source == project) {
            Form1->OpenData(project, QString());
            ASSERT_EQ(Form1->FFileName, project);
            ASSERT_EQ(Form1->FSQL, "SELECT * FROM Sales");
        }
        const auto book = RunExcel();
        EXPECT_EQ(FMessage, Finished("Report in Excel is finished"));
        EXPECT_EQ(RowText(*book, 2), source);
        const TOdtContent document = RunWord();
        EXPECT_EQ(FMessage, Finished("Report in Word is finished"));
        EXPECT_TRUE(document.Paragraphs.contains("Max: South, $200.00"));
    }
}

TEST_F(ReportsTest, ShareRatesTurnPlainAndTheActiveTabComesBack)
{
    OpenSales();
    const struct {
        TRateType Before;
        TRateType After;
    } cases[] = {{rtShareSum, rtSum}, {rtShareCount, rtCount}, {rtAverage, rtAverage}, {rtCount, rtCount}};
    for (const auto& test : cases) {
        Form1->acRateTypeExecute(test.Before);
        Ui().TabControl1->setCurrentWidget(Ui().tbData);
        RunExcel();
        EXPECT_EQ(Form1->FRateType, test.After) << int(test.Before);
        EXPECT_EQ(Ui().TabControl1->currentWidget(), Ui().tbData);
    }
}

// The closing message names the file whether or not a program took it: the desktop may start
// none for it, and the user must then find it. Neither report needs a program to be written:
// without one the message says that none is set up for the report's kind of file.
TEST_F(ReportsTest, TheClosingMessageNamesTheWrittenFileAndAMissingProgram)
{
    OpenSales();
    const QString noProgram =
        "\n\nNo program is set up to open %1 files, so the report cannot be shown. Open the file above with a "
        "program that reads them.";
    const struct {
        QAction* Report;
        bool ProgramTakesFile;
        QString Said;
    } cases[] = {
        {Ui().acReportInExcel, true, "Report in Excel is finished"},
        {Ui().acReportInExcel, false, "Report in Excel is finished"},
        {Ui().acReportInWord, true, "Report in Word is finished"},
        {Ui().acReportInWord, false, "Report in Word is finished"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Said.toStdString() + (test.ProgramTakesFile ? ", opened" : ", no program"));
        FProgramTakesFile = test.ProgramTakesFile;
        QString message;
        bool selectable = false;
        AnswerNext<QMessageBox>([&](QMessageBox* ABox) {
            message = ABox->text();
            selectable = ABox->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
            ABox->button(QMessageBox::Ok)->click();
        });
        const qsizetype before = FOpened.size();
        ClickMenuBarItem(Ui().miExport, test.Report);
        ASSERT_TRUE(WaitFor([&] { return !message.isEmpty(); }));
        ASSERT_EQ(FOpened.size(), before + 1);
        FFile = FOpened.last();
        const QString kind = "." + QFileInfo(FFile).suffix();
        EXPECT_EQ(kind, test.Report == Ui().acReportInExcel ? ".xlsx" : ".odt");
        EXPECT_EQ(message, Finished(test.Said) + (test.ProgramTakesFile ? QString() : noProgram.arg(kind)));
        // The path is there to be copied into a file manager or a program.
        EXPECT_TRUE(selectable);
        EXPECT_GT(QFileInfo(FFile).size(), 0);
    }
    EXPECT_EQ(QDir(FReports).entryList(QDir::Files).size(), 4);
}

TEST_F(ReportsTest, ASheetNameTheSpreadsheetRefusesReachesTheErrorBoxAndWritesNothing)
{
    const QString data = WriteFile(QStringLiteral("Quoted.csv"),
                                   {"Date,Amount,'Quoted',Region", "1/5/2024,10,a,North", "1/9/2024,20,b,South"});
    Form1->OpenData(WriteProject(QStringLiteral("Quoted.qlm"), data, QStringLiteral("Date"), QStringLiteral("Amount"),
                                 {"Date", "Region", "'Quoted'"}),
                    QString());
    ASSERT_TRUE(Form1->IsFileOrDBOpened());
    Ui().TabControl1->setCurrentWidget(Ui().tbData);
    QString error;
    AnswerNextModal([&error](QWidget* AModal) {
        error = qobject_cast<QMessageBox*>(AModal)->text();
        AModal->close();
    });
    Ui().acReportInExcel->trigger();
    EXPECT_TRUE(error.contains("cannot be named \"'Quoted'\"")) << error.toStdString();
    EXPECT_TRUE(FOpened.isEmpty());
    EXPECT_TRUE(QDir(FReports).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(Ui().TabControl1->currentWidget(), Ui().tbData);
}

// ---- The word-processor report ----

TEST_F(ReportsTest, TheDocumentReportsTheWholeDataItsChartAndEveryColumn)
{
    OpenSales();
    TRatesArray& report = Kernel().RatesGrid().Report;
    for (const auto& rate : report.Rates)
        rate->Valid = rate->Name == "Sum" || rate->Name == "Count" || rate->Name == "Dates";
    QGuiApplication::clipboard()->setText("the user's");
    const TOdtContent document = RunWord();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's");
    EXPECT_EQ(FMessage, Finished("Report in Word is finished"));
    EXPECT_EQ(document.Paragraphs,
              QStringList({"",
                           "Report generated by Tavrisol Pivot Table",
                           "Report calculates important data for each value of each parameter.",
                           "Dates: 1/5/2024 - 2/27/2024",
                           "Sum: $1,035.75",
                           "Count: 10",
                           "",
                           "Date",
                           "Max: All, $1,035.75",
                           "Min: Last day, 2/27/2024, $10.00",
                           "Best trend: Last year, 2024, +∞",
                           "Worst trend: Last week, -88.89%",
                           "",
                           "Region",
                           "Max: South, $560.00",
                           "Min: West, $10.00",
                           "Best trend: South, +80%",
                           "Worst trend: North, -26.91%",
                           "",
                           "Manager",
                           "Max: Bob, $390.00",
                           "Min: Ann, $255.75",
                           "Best trend: Cid, +∞",
                           "Worst trend: Bob, -44%",
                           ""}));
    // The line of the whole data, in the empty line after the statistics.
    ASSERT_EQ(document.Frames.size(), 1u);
    EXPECT_EQ(document.Frames[0].Paragraph, 6);
    EXPECT_EQ(Form1->ChartStyle(), csLine);
    EXPECT_EQ(Form1->PivotChart().Title(), "All - Sum");
    EXPECT_EQ(QImage::fromData(PackagePart::Read(FFile, document.Frames[0].Picture)).size(), ChartSize());
}

// The document's chart is the whole data's line under the filters in force, and its title
// says so whatever the window had selected or pending: the same picture as the window draws
// for the whole data (its "All" button) or for the last filter applied, which holds the same
// rows.
TEST_F(ReportsTest, TheDocumentsChartNamesTheWholeDataNotThePendingValue)
{
    OpenSales();
    const struct {
        const char* Case;
        std::function<void()> Select;
        int WholeDataButton;
        QString Title;
    } cases[] = {
        {"a value pending", [&] { ClickCluster("Region", "South"); }, 0, "All - Sum"},
        {"a filter applied, a value pending", [&] { FilterNorthWithBobPending(); }, 1, "North (Region) - Sum"},
        {"a column selected", [&] { ClickColumnHeader("Manager"); }, 0, "All - Sum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ClickFilterButton(0);
        c.Select();
        const TOdtContent document = RunWord();
        ASSERT_EQ(document.Frames.size(), 1u);
        const QImage pasted = QImage::fromData(PackagePart::Read(FFile, document.Frames[0].Picture));

        ClickFilterButton(c.WholeDataButton);
        ASSERT_EQ(Form1->PivotChart().Title(), c.Title);
        EXPECT_TRUE(LooksAlike(pasted, Form1->ChartPicture().toImage()));
    }
}

// The largest and smallest value of a column are its clusters of greatest and least sum (or
// count without a money column), not its first and last shown: ranges keep their order, and
// the folded "Others" comes last.
TEST_F(ReportsTest, MaxAndMinNameTheClustersOfGreatestAndLeastSum)
{
    // Quantity has eight values (seven ranges); by sum, the last three customers fold into
    // Others.
    const QString data = WriteFile(
        "Orders.csv", {"Date,Amount,Quantity,Customer", "1/5/2024,100,1,Acme", "1/9/2024,200,2,Bolt",
                       "1/17/2024,300,3,Core", "1/30/2024,400,4,Dyna", "2/2/2024,500,5,Echo", "2/6/2024,250,6,Flux",
                       "2/11/2024,150,7,Gear", "2/15/2024,1,8,Helm", "2/20/2024,2,8,Ion", "2/27/2024,3,8,Jade"});
    const struct {
        QString Money;
        QStringList Quantity;
        QStringList Customer;
    } cases[] = {
        {"Amount", {"Max: >4 - 5, $500.00", "Min: >7 - 8, $6.00"}, {"Max: Echo, $500.00", "Min: Helm, $1.00"}},
        {"", {"Max: >7 - 8, 3", "Min: >2 - 3, 1"}, {"Max: Acme, 1", "Min: Acme, 1"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Money.toStdString());
        Form1->OpenData(WriteProject("Orders" + test.Money + ".qlm", data, "Date", test.Money,
                                     {"Date", "Quantity", "Customer"}),
                        QString());
        ASSERT_TRUE(Form1->IsFileOrDBOpened());
        const TParameter& quantity = *UsedColumn("Quantity");
        ASSERT_TRUE(quantity.IsNormalized);
        ASSERT_EQ(quantity.Clusters.front()->Name, "1 - 2");
        if (!test.Money.isEmpty()) {
            ASSERT_EQ(UsedColumn("Customer")->Clusters.back(), UsedColumn("Customer")->Others());
        }
        const QStringList paragraphs = RunWord().Paragraphs;
        const auto linesAfter = [&](const QString& AColumn) {
            return paragraphs.mid(paragraphs.indexOf(AColumn) + 1, 2);
        };
        EXPECT_EQ(linesAfter("Quantity"), test.Quantity);
        EXPECT_EQ(linesAfter("Customer"), test.Customer);
    }
}

// Each line of a name and its value follows its language's typography: French sets a no-break
// space before the colon.
TEST_F(ReportsTest, TheDocumentsLinesOfANameAndItsValueFollowTheLanguage)
{
    UseTextsOf(QStringLiteral("Français"));
    RestartForms();
    OpenSales();
    const QStringList paragraphs = RunWord().Paragraphs;
    const qsizetype region = paragraphs.indexOf("Region");
    ASSERT_GE(region, 0) << paragraphs.join('|').toStdString();
    const QStringList lines = paragraphs.mid(region + 1, 4);
    ASSERT_EQ(lines.size(), 4);
    const char* const names[] = {"Max", "Min", "Meilleure tendance", "Pire tendance"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(lines[i].startsWith(QString::fromUtf8(names[i]) + QStringLiteral("\u00A0: "))) << lines[i].toStdString();
    // The statistics of the whole data too.
    EXPECT_TRUE(std::any_of(paragraphs.begin(), paragraphs.end(),
                            [](const QString& ALine) { return ALine.startsWith(QStringLiteral("Somme\u00A0: ")); }))
        << paragraphs.join('|').toStdString();
}

TEST_F(ReportsTest, WithEveryReportRateOffTheChartFollowsTheSecondLine)
{
    OpenSales();
    for (const auto& rate : Kernel().RatesGrid().Report.Rates)
        rate->Valid = false;
    const TOdtContent document = RunWord();
    ASSERT_GE(document.Paragraphs.size(), 5);
    EXPECT_EQ(document.Paragraphs.mid(0, 5),
              QStringList({"", "Report generated by Tavrisol Pivot Table",
                           "Report calculates important data for each value of each parameter.", "", "Date"}));
    ASSERT_EQ(document.Frames.size(), 1u);
    EXPECT_EQ(document.Frames[0].Paragraph, 3);
}

TEST_F(ReportsTest, WithoutADateColumnNoTrendsAndTheChartAsTheWindowShowedIt)
{
    OpenSalesWithoutTime();
    for (const auto& rate : Kernel().RatesGrid().Report.Rates)
        rate->Valid = false;
    const QImage shown = Form1->ChartPicture().toImage();
    const TOdtContent document = RunWord();
    EXPECT_EQ(document.Paragraphs.mid(4),
              QStringList({"Region", "Max: South, $560.00", "Min: West, $10.00", "", "Manager", "Max: Bob, $390.00",
                           "Min: Ann, $255.75", ""}));
    ASSERT_EQ(document.Frames.size(), 1u);
    const QImage pasted = QImage::fromData(PackagePart::Read(FFile, document.Frames[0].Picture));
    EXPECT_EQ(pasted.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ReportsTest, AColumnWithoutShownClustersIsLeftOut)
{
    OpenSales();
    for (const auto& rate : Kernel().RatesGrid().Report.Rates)
        rate->Valid = false;
    // The kernel's shown list of a column can be empty (a column without any cluster); the
    // loader never leaves one so, hence the list is emptied here.
    UsedColumn("Region")->Clusters.clear();
    const TOdtContent document = RunWord();
    EXPECT_FALSE(document.Paragraphs.contains("Region"));
    EXPECT_EQ(document.Paragraphs.mid(4, 2), QStringList({"Date", "Max: All, $1,035.75"}));
    EXPECT_EQ(document.Paragraphs.mid(9, 2), QStringList({"", "Manager"}));
    EXPECT_EQ(document.Paragraphs.filter("Max: ").size(), 2);
}

// ---- The window after a report ----

TEST_F(ReportsTest, EitherReportGivesTheChartBackAsItWas)
{
    OpenSales();
    const auto clickStyle = [](QToolButton* AButton) { QTest::mouseClick(AButton, Qt::LeftButton); };
    const struct {
        const char* Case;
        std::function<void()> Select;
    } cases[] = {
        {"a column's histogram",
         [&] {
             ClickColumnHeader("Region");
             clickStyle(Ui().spHistogram);
         }},
        {"a cell's compare lines, its filter pending",
         [&] {
             ClickCluster("Region", "North");
             clickStyle(Ui().spCompareLines);
         }},
        {"a column's pie under a filter",
         [&] {
             ClickCluster("Region", "South");
             ClickLastFilterButton();
             ClickColumnHeader("Manager");
             clickStyle(Ui().spPie);
         }},
        {"the time column's line", [&] { ClickColumnHeader("Date"); }},
    };
    const std::pair<QAction*, const char*> reports[] = {{Ui().acReportInWord, "Word"},
                                                        {Ui().acReportInExcel, "Excel"}};
    for (const auto& c : cases) {
        for (const auto& [report, name] : reports) {
            SCOPED_TRACE(std::string(c.Case) + ", " + name);
            ClickFilterButton(0);
            c.Select();
            const TSelectedObject selected = Form1->FSelectedObject;
            const TCluster* candidate = Form1->FFilterCandidate;
            const QStringList buttons = FilterButtonTexts();
            const QString title = Form1->PivotChart().Title();
            const std::vector<bool> styles = StyleButtonsPressed();
            const QModelIndex cell = Ui().sgAnalysis->currentIndex();
            const QString info = CellText(Ui().sgInfo, 0, 0);
            const QImage shown = ShownChart();

            RunReport(report);
            EXPECT_EQ(Form1->FSelectedObject, selected);
            EXPECT_EQ(Form1->FFilterCandidate, candidate);
            EXPECT_EQ(FilterButtonTexts(), buttons);
            EXPECT_EQ(Form1->PivotChart().Title(), title);
            EXPECT_EQ(StyleButtonsPressed(), styles);
            EXPECT_EQ(Ui().sgAnalysis->currentIndex(), cell);
            EXPECT_EQ(CellText(Ui().sgInfo, 0, 0), info);
            // What the user sees where the chart stands, to the pixel: no axis, title end or
            // line of a picture the report drew is left over.
            EXPECT_TRUE(LooksAlike(ShownChart(), shown));
        }
    }
}

}  // namespace
