// Cost of one complete state point per solver, on a fixed grid of everyday states: dry bulb 0 to
// 45 °C in steps of 5 K, relative humidity 10 to 90 % in steps of 10, at the standard atmosphere.
// Each solver of the solver table is fed its two inputs of the same states (wet bulb, dew point,
// humidity ratio, h, s and v found with CalcTdbRHP beforehand), so all 27 compute the same 90
// states. The "per_state" counter is the time of one complete solver call, record included.
// One calculator serves all calls, as in a batch run: the top of the domain at the pressure is
// found once and then reused.

#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirProperties.h"
#include "engine/SolverTable.h"
#include "engine/UnitConversion.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kAtm = 0.101325; // MPa

struct GridState {
    double tdb; // K
    double rhPercent;
    double twb; // K
    double tdp; // K
    double w;   // kg/kg
    double h;   // kJ/kg
    double s;   // kJ/(kg·K)
    double v;   // m³/kg

    double Input(InputQuantity q) const {
        switch (q) {
        case InputQuantity::Tdb:
            return tdb;
        case InputQuantity::Twb:
            return twb;
        case InputQuantity::Tdp:
            return tdp;
        case InputQuantity::RH:
            return rhPercent;
        case InputQuantity::W:
            return w;
        case InputQuantity::h:
            return h;
        case InputQuantity::s:
            return s;
        default:
            return v;
        }
    }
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
                g.push_back({tdb, static_cast<double>(rh), r.Twb, r.Tdp, r.W, r.Hm, r.Sm, r.Vm});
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

void BM_Solver(benchmark::State& state, const SolverInfo* solver) {
    RunGrid(state, [solver](MoistAirCalculator& c, const GridState& s, MoistAirProperties& r, int& code) {
        const bool ok =
            (c.*solver->solve)(s.Input(solver->first), s.Input(solver->second), kAtm, r, code, false);
        if (!ok || code != 0) {
            std::fprintf(stderr, "%s: no state for a grid state\n", solver->name);
            std::exit(1);
        }
        return ok;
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

BENCHMARK(BM_EvaluateMixture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    for (const SolverInfo& solver : kSolvers)
        benchmark::RegisterBenchmark((std::string("BM_Calc") + solver.name).c_str(), BM_Solver, &solver)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
