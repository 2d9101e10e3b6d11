#include "BenchmarkRegister.h"

#include "RegisterFields.h"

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

}  // namespace

void WriteBenchmarkRegister(const QString& AFileName, int ARows, QDate AEndDate)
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
    const std::vector<std::string>& regions = RegionNames();
    const TRegisterDays days(AEndDate);

    TRandom random(19700101);
    std::string text = "Date;Amount;Region;Manager;Product;Category;Channel;Payment;City;Quantity;Comment\n";
    text.reserve(std::size_t(ARows) * 120);
    for (int row = 0; row < ARows; ++row) {
        days.AppendDateAndAmount(text, random);
        const std::string& region = regions[random.Below(int(regions.size()))];
        text += random.Percent(3) ? (random.Below(2) ? Upper(region) : Lower(region)) : region;
        text += ';';
        text += managers[random.Below(int(managers.size()))];
        text += ';';
        const int product = random.Below(int(products.size()));
        text += products[product];
        text += ';';
        text += Categories[product / 20];
        text += ';';
        text += Channels[random.Below(int(Channels.size()))];
        text += ';';
        text += Payments[random.Below(int(Payments.size()))];
        text += ';';
        text += cities[random.Below(int(cities.size()))];
        text += ';';
        AppendNumber(text, random.Between(1, 50));
        text += ';';
        if (random.Percent(10)) {
            text += Phrases[random.Below(int(Phrases.size()))];
        } else {
            text += "Order ";
            AppendNumber(text, row + 1, 7);
            text += ", ref. ";
            AppendNumber(text, (long long)(random.Next() % 100000), 5);
        }
        text += '\n';
    }
    WriteTextFile(AFileName, text);
}
