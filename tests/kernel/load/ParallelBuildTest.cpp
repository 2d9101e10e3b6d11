#include "ModelText.h"
#include "ParallelRun.h"
#include "ScriptedKernel.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sched.h>

#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace {

// A register large enough to be read in parts and built on several threads: dates in
// random order over three years (many records share a date), amounts, a few regions in
// varying letter case, many products, numbers, mostly distinct comments. With AIrregular,
// some rows continue the record before them and some hold an amount that is no number.
QByteArray Register(int ARows, bool AIrregular)
{
    std::mt19937 random(20240229);
    QByteArray bytes = "Date;Amount;Region;Product;Quantity;Comment\r\n";
    const char* regions[] = {"North", "south", "East", "WEST", "Central", "north"};
    for (int row = 0; row < ARows; ++row) {
        if (AIrregular && row % 997 == 500) {
            bytes += "\xC2\xA0;\xC2\xA0;Extra;Product " + QByteArray::number(row % 7) + ";7;continued\r\n";
            continue;
        }
        const int day = int(random() % 1096);
        bytes += QByteArray::number(1 + day % 12) + '/' + QByteArray::number(1 + day % 28) + '/'
                 + QByteArray::number(2021 + day / 365) + ';';
        bytes += AIrregular && row % 1499 == 700 ? QByteArray("n/a")
                                                 : QByteArray::number(double(random() % 5000000) / 100, 'f', 2);
        bytes += ';' + QByteArray(regions[random() % 6]) + ";Product " + QByteArray::number(random() % 300) + ';'
                 + QByteArray::number(1 + random() % 50) + ";Order " + QByteArray::number(random() % 40000) + "\r\n";
    }
    return bytes;
}

// The model of the file built with at most AThreads threads, as text, and again after a
// filter has been applied.
QString BuiltModel(const QString& AFileName, unsigned AThreads)
{
    SetParallelThreadLimit(AThreads);
    TScriptedKernel kernel({erIgnoreAll});
    TFinance& fin = kernel.Fin;
    fin.OnShowSettings = [](TFinance* AKernel) {
        const auto column = [AKernel](int AIndex) { return AKernel->ParametersInitial().at(std::size_t(AIndex)).get(); };
        AKernel->Parameters() = {column(0), column(2), column(3), column(4)};
        AKernel->SetParameterTime(column(0));
        AKernel->SetParameterMoney(column(1));
        column(0)->ParameterType = ptDate;
        column(1)->ParameterType = ptSum;
        AKernel->SetMoneyIndex(-1);
        return true;
    };
    EXPECT_TRUE(fin.LoadFromFile(AFileName, nullptr));
    QString text = ModelText(fin);
    fin.AddFilter(fin.Parameters().at(1)->Clusters.front());
    text += ModelText(fin);
    SetParallelThreadLimit(8);
    return text;
}

}  // namespace

// Reading the file in parts, converting amounts and dates, reading the rows, collecting the
// columns and recounting the clusters all run on several threads: the model must be the one
// a single thread builds, every cluster with the same records in the same order and the same
// exact sums.
TEST(ParallelBuild, GivesTheModelOfOneThread)
{
    QTemporaryDir folder;
    for (const bool irregular : {false, true}) {
        SCOPED_TRACE(irregular ? "with continuation and bad rows" : "plain rows");
        const QString path = folder.filePath(irregular ? "irregular.csv" : "plain.csv");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Register(80000, irregular));
        file.close();
        const QString oneThread = BuiltModel(path, 1);
        const QString threads = BuiltModel(path, 8);
        EXPECT_TRUE(oneThread.contains(QStringLiteral("table: 80001 rows")));
        EXPECT_EQ(oneThread, threads);
    }
}

// A process bound to some processors (taskset, a container's CPU set) runs the kernel's work
// on as many threads as it has processors, not one per core of the machine.
TEST(ParallelThreads, FollowTheProcessorsTheProcessMayRunOn)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    const auto restore = qScopeGuard([&] { sched_setaffinity(0, sizeof allowed, &allowed); });
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            processors.push_back(cpu);
    for (const std::size_t count : {std::size_t(1), std::size_t(2)}) {
        if (processors.size() < count)
            continue;
        SCOPED_TRACE(count);
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t k = 0; k < count; ++k)
            CPU_SET(processors[k], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(ParallelThreadCount(), count);
        std::mutex guard;
        std::set<std::thread::id> threads;
        ParallelFor(64, [&](std::size_t) {
            const std::lock_guard lock(guard);
            threads.insert(std::this_thread::get_id());
        });
        EXPECT_LE(threads.size(), count);
    }
}
