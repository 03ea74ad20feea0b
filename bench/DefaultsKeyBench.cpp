/*
 * Times typed settings keys, a list read and a number written, with main first pointing the
 * standard defaults at a file in a temporary folder.
 */
#include "base/DefaultsJson.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

using namespace solvandra;

static void typedSettingRead(benchmark::State& state)
{
    DefaultsKey<std::vector<std::string>> key{"toolbox.openTools", {"lens"}};
    // Written once, outside the timed loop, so only reads are measured.
    key.write({"lens", "ruler", "frame"});
    for (auto _ : state)
        benchmark::DoNotOptimize(key.read());
}
BENCHMARK(typedSettingRead);

static void typedSettingWrite(benchmark::State& state)
{
    DefaultsKey<double> key{"lens.zoom", 4};
    // Incremented on every write, so each timed write stores a new number: 1, 2, 3 and so on.
    double value = 0;
    for (auto _ : state)
        key.write(value += 1);
}
BENCHMARK(typedSettingWrite);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before any benchmark runs; `dir` lives until main returns, so the file stays valid for
    // all of them.
    UserDefaults::standard().usePath(dir.filePath("bench.conf"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
