// The Python module's array call, tavrel.states, against the engine alone, in an embedded
// interpreter: what the call adds per state (the Python call, reading the inputs, NaN for what is
// not computed, 36 output arrays), and how its throughput grows with threads.
//
// The states: dry bulb spread over -20 to 50 °C at 50 % and the standard atmosphere (the valid
// set), and the same with the dry bulb 400 K above the range (the rejected set), where the engine
// returns at once, so that the call's own cost per state shows nearly alone.
//
//   BM_Engine/valid, BM_Engine/rejected: the solver per state, on one thread, record written
//   BM_States/valid, BM_States/rejected: tavrel.states(..., threads=1) per state
//   BM_StatesThreads/N: tavrel.states(..., threads=N) on 960,000 states, states per second
// The "per_state" counters are times per state; overhead = BM_States - BM_Engine of the same set.

#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirProperties.h"

#include <benchmark/benchmark.h>
#include <pybind11/embed.h>
#include <pybind11/numpy.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace py = pybind11;

namespace {

constexpr double kAtm = 0.101325; // MPa
constexpr double kRH = 50.0;      // percent, as the solver takes it
constexpr std::size_t kStates = 20'000;
constexpr std::size_t kScalingStates = 960'000;

std::vector<double> DryBulbs(std::size_t n, bool rejected) {
    std::vector<double> t(n);
    for (std::size_t i = 0; i < n; ++i)
        t[i] = 253.15 + 70.0 * static_cast<double>(i % 1000) / 1000.0 + (rejected ? 400.0 : 0.0);
    return t;
}

void Engine(benchmark::State& state, bool rejected) {
    const std::vector<double> t = DryBulbs(kStates, rejected);
    MoistAirCalculator calculator;
    MoistAirProperties record;
    for (auto _ : state) {
        for (double tdb : t) {
            int code = 0;
            calculator.CalcTdbRHP(tdb, kRH, kAtm, record, code, false);
            benchmark::DoNotOptimize(record);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kStates));
    state.counters["per_state"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kStates),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

py::array_t<double> AsArray(const std::vector<double>& t) {
    return py::array_t<double>(static_cast<py::ssize_t>(t.size()), t.data());
}

py::object States(const py::array_t<double>& tdb, unsigned threads) {
    using namespace py::literals;
    // Kept for the whole run, never destroyed: the interpreter ends before static objects do.
    static const py::object* states = new py::object(py::module_::import("tavrel").attr("states"));
    // Python takes a relative humidity without a unit as a fraction, as it gives it.
    return (*states)("Tdb"_a = tdb, "RH"_a = kRH / 100.0, "P"_a = kAtm, "threads"_a = threads);
}

void ArrayCall(benchmark::State& state, bool rejected) {
    const py::array_t<double> t = AsArray(DryBulbs(kStates, rejected));
    for (auto _ : state)
        benchmark::DoNotOptimize(States(t, 1).ptr());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kStates));
    state.counters["per_state"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kStates),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StatesThreads(benchmark::State& state) {
    const py::array_t<double> t = AsArray(DryBulbs(kScalingStates, false));
    const auto threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(States(t, threads).ptr());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kScalingStates));
}

} // namespace

BENCHMARK_CAPTURE(Engine, valid, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engine, rejected, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ArrayCall, valid, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ArrayCall, rejected, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatesThreads)
    ->Apply([](benchmark::internal::Benchmark* b) {
        const int cpus = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        for (int n = 1; n < cpus; n *= 2)
            b->Arg(n);
        b->Arg(cpus);
    })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    py::scoped_interpreter interpreter;
    // The package from the build tree, unless PYTHONPATH names another.
    if (std::getenv("PYTHONPATH") == nullptr)
        py::module_::import("sys").attr("path").attr("insert")(0, TAVREL_PYTHON_DIR);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(); // on this thread, which holds the GIL; tavrel.states releases it
    benchmark::Shutdown();
    return 0;
}
