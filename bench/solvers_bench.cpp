// Cost of one complete state point per solver, on a fixed grid of everyday states: dry bulb 0 to
// 45 °C in steps of 5 K, relative humidity 10 to 90 % in steps of 10, at the standard atmosphere.
// Each solver is fed the wet bulb, dew point or humidity ratio of the same states (found with
// CalcTdbRHP beforehand), so all four compute the same 90 states. The "per_state" counter is the
// time of one complete solver call, record included.

#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirProperties.h"
#include "engine/UnitConversion.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kAtm = 0.101325; // MPa

struct GridState {
    double tdb; // K
    double rhPercent;
    double twb; // K
    double tdp; // K
    double w;   // kg/kg
};

const std::vector<GridState>& Grid() {
    static const std::vector<GridState> grid = [] {
        std::vector<GridState> g;
        MoistAirCalculator calc;
        for (int c = 0; c <= 45; c += 5)
            for (int rh = 10; rh <= 90; rh += 10) {
                const double tdb = units::CelsiusToKelvin(c);
                MoistAirProperties r;
                int code = 0;
                if (!calc.CalcTdbRHP(tdb, rh, kAtm, r, code, false) || code != 0) {
                    std::fprintf(stderr, "grid state %d °C %d %% failed\n", c, rh);
                    std::exit(1);
                }
                g.push_back({tdb, static_cast<double>(rh), r.Twb, r.Tdp, r.W});
            }
        return g;
    }();
    return grid;
}

template <class Call>
void RunGrid(benchmark::State& state, Call call) {
    const std::vector<GridState>& grid = Grid();
    MoistAirCalculator calc;
    MoistAirProperties r;
    for (auto _ : state) {
        for (const GridState& s : grid) {
            int code = 0;
            benchmark::DoNotOptimize(call(calc, s, r, code));
            benchmark::DoNotOptimize(r);
        }
    }
    state.counters["per_state"] =
        benchmark::Counter(static_cast<double>(grid.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CalcTdbRHP(benchmark::State& state) {
    RunGrid(state, [](MoistAirCalculator& c, const GridState& s, MoistAirProperties& r, int& code) {
        return c.CalcTdbRHP(s.tdb, s.rhPercent, kAtm, r, code, false);
    });
}
void BM_CalcTdbTwbP(benchmark::State& state) {
    RunGrid(state, [](MoistAirCalculator& c, const GridState& s, MoistAirProperties& r, int& code) {
        return c.CalcTdbTwbP(s.tdb, s.twb, kAtm, r, code, false);
    });
}
void BM_CalcTdbTdpP(benchmark::State& state) {
    RunGrid(state, [](MoistAirCalculator& c, const GridState& s, MoistAirProperties& r, int& code) {
        return c.CalcTdbTdpP(s.tdb, s.tdp, kAtm, r, code, false);
    });
}
void BM_CalcTdbWP(benchmark::State& state) {
    RunGrid(state, [](MoistAirCalculator& c, const GridState& s, MoistAirProperties& r, int& code) {
        return c.CalcTdbWP(s.tdb, s.w, kAtm, r, code, false);
    });
}
// The completion of a record alone, for comparison with the solvers.
void BM_EvaluateMixture(benchmark::State& state) {
    RunGrid(state, [](MoistAirCalculator& c, const GridState& s, MoistAirProperties& r, int&) {
        r = MoistAirProperties{};
        r.Tdb = s.tdb;
        r.RH = s.rhPercent * 0.01;
        r.P = kAtm;
        r.Twb = s.twb;
        r.Tdp = s.tdp;
        return c.EvaluateMixture(r, false);
    });
}

BENCHMARK(BM_CalcTdbRHP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcTdbTwbP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcTdbTdpP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcTdbWP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateMixture)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
