/*
 * Builds the example sales register from seeded random draws, together with the two vocabularies
 * its indexes name. Each sale's city is drawn first and fixes its region, the region limits its
 * manager, the product fixes its category and unit price, and the channel can force the payment;
 * the records are then sorted by date. MakeDistinctComments draws from a separate seed, so asking
 * for it leaves the register's own draws unchanged, and its entries line up with the sorted sales
 * by position.
 */
#include "SalesRegister.h"

#include "Random.h"

#include <algorithm>
#include <cmath>

namespace {

// Unit prices of the products, in the order of the vocabularies.
constexpr double UnitPrices[] = {
    899, 1299, 649, 1899,    // laptops
    499, 799, 299, 1099,     // phones
    19.9, 49.5, 24.9, 89,    // accessories
    129, 59, 249, 399,       // software
    150, 75, 300, 45,        // services
};
constexpr int ProductCount = int(std::size(UnitPrices));
// Products, prices and categories are all grouped by four in the same order, which CategoryOf
// relies on.
constexpr int ProductsPerCategory = 4;
// Ten cities, two per region, listed region by region, which RegionOfCity relies on.
constexpr int CitiesPerRegion = 2;
// The managers of each region (indexes into Managers).
constexpr int RegionManagers[5][2] = {{0, 1}, {2, 3}, {4, 4}, {5, 6}, {7, 7}};

}  // namespace

const TSalesVocabulary& TSalesVocabulary::English()
{
    // A function-local static, built on the first call and shared afterwards.
    static const TSalesVocabulary words{
        {"Date", "Amount", "Region", "Manager", "Product", "Category", "Channel", "Payment", "City",
         "Quantity", "Comment"},
        {"North", "South", "East", "West", "Central"},
        {"Anna Smith", "Peter Brown", "Maria Garcia", "John Miller", "Olga Ivanova", "David Wilson",
         "Laura Martin", "Ivan Petrov"},
        {"Laptop Air 13", "Laptop Pro 15", "Laptop Basic 14", "Laptop Studio 16", "Phone Mini",
         "Phone Plus", "Phone Lite", "Phone Max", "USB-C Cable", "Wireless Mouse", "Phone Case",
         "Headphones", "Office Suite", "Antivirus 1 Year", "Photo Editor", "Accounting Pro",
         "Setup Service", "Data Transfer", "Extended Warranty", "Screen Protection"},
        {"Laptops", "Phones", "Accessories", "Software", "Services"},
        {"Online", "Retail", "Wholesale", "Partner"},
        {"Card", "Cash", "Invoice"},
        {"Saint Petersburg", "Murmansk", "Rostov-on-Don", "Krasnodar", "Kazan", "Yekaterinburg",
         "Kaliningrad", "Smolensk", "Moscow", "Tula"},
        {"Repeat customer", "Delivery delayed", "Discount applied, 5%", "Gift wrap \"premium\"",
         "Corporate order", "Returned: damaged box"},
    };
    return words;
}

const TSalesVocabulary& TSalesVocabulary::Russian()
{
    static const TSalesVocabulary words{
        {"Дата", "Сумма", "Регион", "Менеджер", "Товар", "Категория", "Канал", "Оплата", "Город",
         "Количество", "Комментарий"},
        {"Север", "Юг", "Восток", "Запад", "Центр"},
        {"Анна Смирнова", "Пётр Соколов", "Мария Кузнецова", "Иван Морозов", "Ольга Иванова",
         "Дмитрий Волков", "Елена Лебедева", "Сергей Петров"},
        {"Ноутбук Air 13", "Ноутбук Pro 15", "Ноутбук Basic 14", "Ноутбук Studio 16", "Телефон Mini",
         "Телефон Plus", "Телефон Lite", "Телефон Max", "Кабель USB-C", "Беспроводная мышь",
         "Чехол для телефона", "Наушники", "Офисный пакет", "Антивирус на 1 год", "Фоторедактор",
         "Бухгалтерия Pro", "Настройка", "Перенос данных", "Расширенная гарантия", "Защита экрана"},
        {"Ноутбуки", "Телефоны", "Аксессуары", "Программы", "Услуги"},
        {"Интернет", "Розница", "Опт", "Партнёры"},
        {"Карта", "Наличные", "Счёт"},
        {"Санкт-Петербург", "Мурманск", "Ростов-на-Дону", "Краснодар", "Казань", "Екатеринбург",
         "Калининград", "Смоленск", "Москва", "Тула"},
        {"Постоянный клиент", "Задержка доставки", "Скидка; 5%", "Подарочная упаковка \"премиум\"",
         "Корпоративный заказ", "Возврат: повреждена коробка"},
    };
    return words;
}

// Product 9 gives 9 / 4 = 2, the third category.
int CategoryOf(int AProduct)
{
    return AProduct / ProductsPerCategory;
}

int RegionOfCity(int ACity)
{
    return ACity / CitiesPerRegion;
}

std::vector<TSale> MakeSalesRegister(QDate AEndDate, int ARows)
{
    TRandom random(20240101);
    const QDate first = AEndDate.addYears(-3).addDays(1);
    const int days = int(first.daysTo(AEndDate)) + 1;
    std::vector<TSale> sales;
    sales.reserve(ARows);
    for (int i = 0; i < ARows; ++i) {
        TSale sale;
        // Sales grow a little from year to year: later days are somewhat more likely.
        const int a = random.Below(days);
        const int b = random.Below(days);
        // Where Percent(60) holds, the later of two draws is taken, which tilts dates toward the
        // end of the span.
        sale.Date = first.addDays(random.Percent(60) ? std::max(a, b) : a);
        sale.City = random.Below(5 * CitiesPerRegion);
        sale.Region = RegionOfCity(sale.City);
        // Regions 2 and 4 list one manager twice, so all their sales go to that manager.
        sale.Manager = RegionManagers[sale.Region][random.Below(2)];
        sale.Product = random.Below(ProductCount);
        sale.Channel = random.Below(100) < 45 ? 0 : random.Between(1, 3);
        // Channel 2 always takes payment 2; the other channels draw any payment.
        sale.Payment = sale.Channel == 2 ? 2 : random.Below(3);
        // Products of category 2 sell in larger quantities than the rest.
        sale.Quantity = CategoryOf(sale.Product) == 2 ? random.Between(1, 20) : random.Between(1, 5);
        const double discount = random.Percent(30) ? 0.9 + random.Below(10) / 100.0 : 1.0;
        // Rounded to cents: product 0 at 899, quantity 2 and discount 0.95 gives 1708.1, kept as
        // 1708.10.
        sale.Amount = std::round(UnitPrices[sale.Product] * sale.Quantity * discount * 100.0) / 100.0;
        if (random.Percent(8))
            sale.Comment = random.Below(5);
        // A return negates the amount and replaces any comment drawn above with comment 5.
        if (random.Percent(2)) {  // a return
            sale.Amount = -sale.Amount;
            sale.Comment = 5;
        }
        sales.push_back(sale);
    }
    // Stable, so sales of one day keep the order they were drawn in, and the result does not
    // depend on the sort implementation.
    std::stable_sort(sales.begin(), sales.end(),
                     [](const TSale& A, const TSale& B) { return A.Date < B.Date; });
    return sales;
}

std::vector<QString> MakeDistinctComments(int ARows)
{
    TRandom random(19700101);
    std::vector<QString> comments;
    comments.reserve(std::size_t(ARows));
    for (int row = 0; row < ARows; ++row) {
        if (random.Percent(10)) {
            comments.emplace_back();
            continue;
        }
        // Row 0 becomes "Order 0000001": the row number padded to seven digits, followed by a
        // five-digit zero-padded reference.
        comments.push_back(QStringLiteral("Order %1, ref. %2")
                               .arg(row + 1, 7, 10, QLatin1Char('0'))
                               .arg(int(random.Next() % 100000), 5, 10, QLatin1Char('0')));
    }
    return comments;
}
