#include "BenchmarkRegister.h"

#include "RegisterFields.h"
#include "SqliteTableWriter.h"

#include <QVariant>

#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

const Words Categories = {"Laptops", "Phones", "Tablets", "Monitors", "Printers",
                          "Storage", "Networking", "Audio", "Cameras", "Gaming",
                          "Software", "Services", "Cables", "Furniture", "Office Supplies"};
const Words Channels = {"Online", "Retail", "Wholesale", "Partner", "Marketplace"};
const Words Payments = {"Card", "Cash", "Invoice", "Instalments"};
const Words FirstNames = {"Anna", "Peter", "Maria", "John", "Olga", "David", "Laura", "Ivan"};
const Words LastNames = {"Smith", "Brown", "Garcia", "Miller", "Novak"};
const Words CityNames = {
    "Zürich", "München", "Kraków", "São Paulo", "Málaga", "Łódź", "Göteborg", "Москва",
    "Київ", "Αθήνα", "Reykjavík", "Besançon", "Düsseldorf", "İzmir", "Plzeň", "Tartu",
    "London", "Paris", "Berlin", "Madrid", "Rome", "Vienna", "Prague", "Warsaw",
    "Oslo", "Dublin", "Lisbon", "Brussels", "Amsterdam", "Helsinki", "Riga", "Vilnius",
    "Tallinn", "Sofia", "Bucharest", "Budapest", "Zagreb", "Belgrade", "Ljubljana", "Bratislava"};
const Words CitySuffixes = {"", " North", " South"};
const Words Phrases = {"Standard order", "Repeat customer", "Delivery delayed", "Gift wrap"};

std::string Lower(std::string AText)
{
    for (char& c : AText)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return AText;
}

std::string Upper(std::string AText)
{
    for (char& c : AText)
        c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return AText;
}

Words Products()
{
    Words products;
    for (const std::string& category : Categories) {
        for (int model = 1; model <= 20; ++model)
            products.push_back(category.substr(0, category.find(' ')) + " Model " + std::to_string(100 + model * 7));
    }
    return products;
}

// The register's columns in the order of a whole record, with each one's type in an SQLite
// table.
struct TColumn {
    const char* Name;
    const char* SqliteType;
};
constexpr TColumn Columns[] = {{"Date", "DATE"},     {"Amount", "REAL"},   {"Region", "TEXT"},
                               {"Manager", "TEXT"},  {"Product", "TEXT"},  {"Category", "TEXT"},
                               {"Channel", "TEXT"},  {"Payment", "TEXT"},  {"City", "TEXT"},
                               {"Quantity", "INTEGER"}, {"Comment", "TEXT"}};
constexpr int ColumnCount = int(std::size(Columns));

// The indexes of the columns named, all of them when none is.
std::vector<int> ColumnIndexes(const QStringList& ANames)
{
    std::vector<int> indexes;
    for (int k = 0; k < ColumnCount && ANames.isEmpty(); ++k)
        indexes.push_back(k);
    for (const QString& name : ANames) {
        int k = 0;
        while (k < ColumnCount && name != QLatin1String(Columns[k].Name))
            ++k;
        if (k == ColumnCount)
            throw std::runtime_error("the register has no column " + name.toStdString());
        indexes.push_back(k);
    }
    return indexes;
}

const std::string& TextOf(const TBenchmarkRecord& ARecord, int AColumn)
{
    const std::string* texts[] = {nullptr,           nullptr,          &ARecord.Region,  &ARecord.Manager,
                                  &ARecord.Product,  &ARecord.Category, &ARecord.Channel, &ARecord.Payment,
                                  &ARecord.City,     nullptr,          &ARecord.Comment};
    return *texts[AColumn];
}

// A value as the text file writes it: dates dd.mm.yyyy, amounts with a decimal comma.
void AppendFileValue(std::string& AText, const TBenchmarkRecord& ARecord, int AColumn)
{
    switch (AColumn) {
    case 0:
        AppendDate(AText, ARecord.Date);
        return;
    case 1:
        AppendCents(AText, ARecord.Cents);
        return;
    case 9:
        AppendNumber(AText, ARecord.Quantity);
        return;
    default:
        AText += TextOf(ARecord, AColumn);
    }
}

// A value as the database keeps it: dates as ISO 8601 text, as SQLite keeps dates.
QVariant DatabaseValue(const TBenchmarkRecord& ARecord, int AColumn)
{
    switch (AColumn) {
    case 0:
        return ARecord.Date.toString(Qt::ISODate);
    case 1:
        return double(ARecord.Cents) / 100.0;
    case 9:
        return ARecord.Quantity;
    default:
        return QString::fromStdString(TextOf(ARecord, AColumn));
    }
}

}  // namespace

void ForEachBenchmarkRecord(int ARows, QDate AEndDate, const std::function<void(const TBenchmarkRecord&)>& AEach)
{
    const Words products = Products();
    Words managers;
    for (const std::string& last : LastNames) {
        for (const std::string& first : FirstNames)
            managers.push_back(first + ' ' + last);
    }
    Words cities;
    for (const std::string& suffix : CitySuffixes) {
        for (const std::string& name : CityNames)
            cities.push_back(name + suffix);
    }
    const Words& regions = RegionNames();
    const TRegisterDays days(AEndDate);

    TRandom random(19700101);
    TBenchmarkRecord record;
    for (int row = 0; row < ARows; ++row) {
        record.Date = days.RandomDay(random);
        record.Cents = RandomCents(random);
        const std::string& region = regions[random.Below(int(regions.size()))];
        record.Region = random.Percent(3) ? (random.Below(2) ? Upper(region) : Lower(region)) : region;
        record.Manager = managers[random.Below(int(managers.size()))];
        const int product = random.Below(int(products.size()));
        record.Product = products[product];
        record.Category = Categories[product / 20];
        record.Channel = Channels[random.Below(int(Channels.size()))];
        record.Payment = Payments[random.Below(int(Payments.size()))];
        record.City = cities[random.Below(int(cities.size()))];
        record.Quantity = random.Between(1, 50);
        if (random.Percent(10)) {
            record.Comment = Phrases[random.Below(int(Phrases.size()))];
        } else {
            record.Comment = "Order ";
            AppendNumber(record.Comment, row + 1, 7);
            record.Comment += ", ref. ";
            AppendNumber(record.Comment, (long long)(random.Next() % 100000), 5);
        }
        AEach(record);
    }
}

void WriteBenchmarkRegister(const QString& AFileName, int ARows, QDate AEndDate, const QStringList& AColumns)
{
    const std::vector<int> columns = ColumnIndexes(AColumns);
    std::string text;
    text.reserve(std::size_t(ARows) * 12 * columns.size());
    for (const int k : columns) {
        text += Columns[k].Name;
        text += k == columns.back() ? '\n' : ';';
    }
    ForEachBenchmarkRecord(ARows, AEndDate, [&](const TBenchmarkRecord& ARecord) {
        for (const int k : columns) {
            AppendFileValue(text, ARecord, k);
            text += k == columns.back() ? '\n' : ';';
        }
    });
    WriteTextFile(AFileName, text);
}

void WriteBenchmarkDatabase(const QString& AFileName, int ARows, QDate AEndDate, const QStringList& AColumns)
{
    const std::vector<int> columns = ColumnIndexes(AColumns);
    QStringList declarations;
    for (const int k : columns)
        declarations << QStringLiteral("\"%1\" %2").arg(QLatin1String(Columns[k].Name), QLatin1String(Columns[k].SqliteType));
    TSqliteTableWriter table(AFileName, QStringLiteral("Sales"), declarations);
    QVariantList values;
    ForEachBenchmarkRecord(ARows, AEndDate, [&](const TBenchmarkRecord& ARecord) {
        values.clear();
        for (const int k : columns)
            values << DatabaseValue(ARecord, k);
        table.Insert(values);
    });
    table.Finish();
}
