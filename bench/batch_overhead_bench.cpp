// The batch's own cost per row: `tavrel-calc --batch --digits 17 --threads 1` on the states of the
// solver benchmark's grid (dry bulb 0 to 45 °C in steps of 5 K, relative humidity 10 to 90 % in
// steps of 10, at the standard atmosphere), as (Tdb, RH, P) and as (Tdb, Tdp, P) rows written with
// 17 digits, against the same solver calls made directly. "batch_per_row" is the whole run per
// row (reading, splitting and parsing the line, solving, formatting and writing the 35 values),
// "solve_per_row" the solver alone, and "overhead_per_row" their difference: what the batch adds.

#include "cli/TavrelCalc.h"
#include "engine/MoistAirCalculator.h"
#include "engine/StandardAtmosphere.h"
#include "engine/UnitConversion.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

constexpr double kAtm = atmosphere::kStandardPressureMPa;
constexpr int kRepeats = 100; // 100 × 90 = 9,000 rows per run, about a year of hourly states

// An output that only counts what it is given, so that the run measures the batch, not the
// growth of a string stream.
class CountingBuffer : public std::streambuf {
public:
    std::size_t count = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count += static_cast<std::size_t>(n);
        return n;
    }
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            ++count;
        return traits_type::not_eof(c);
    }
};

struct Row {
    double tdbC;
    double second; // % for RH, °C for Tdp
};

std::vector<Row> GridRows(bool dewPoint) {
    std::vector<Row> rows;
    MoistAirCalculator calc;
    for (int c = 0; c <= 45; c += 5)
        for (int rh = 10; rh <= 90; rh += 10) {
            MoistAirProperties r;
            int code = 0;
            calc.CalcTdbRHP(units::CelsiusToKelvin(c), rh, kAtm, r, code, false);
            rows.push_back({static_cast<double>(c), dewPoint ? r.Tdp - units::kZeroCelsiusK : rh});
        }
    return rows;
}

std::string BatchInput(const std::vector<Row>& rows, bool dewPoint) {
    std::string text = dewPoint ? "Tdb[C],Tdp[C],P[MPa]\n" : "Tdb[C],RH[%],P[MPa]\n";
    char line[128];
    for (int k = 0; k < kRepeats; ++k)
        for (const Row& row : rows) {
            std::snprintf(line, sizeof line, "%.17g,%.17g,%.17g\n", row.tdbC, row.second, kAtm);
            text += line;
        }
    return text;
}

void BM_BatchOverhead(benchmark::State& state) {
    const bool dewPoint = state.range(0) != 0;
    const std::vector<Row> rows = GridRows(dewPoint);
    const std::string input = BatchInput(rows, dewPoint);
    const std::vector<std::string> args = {"--batch", "--digits", "17", "--threads", "1"};
    const double rowCount = static_cast<double>(rows.size()) * kRepeats;
    double batchSeconds = 0.0;
    double solveSeconds = 0.0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        std::istringstream in(input);
        CountingBuffer sink;
        std::ostream out(&sink);
        std::ostringstream err;
        const auto t0 = Clock::now();
        const int status = RunTavrelCalc(args, in, out, err);
        const auto t1 = Clock::now();
        if (status != 0)
            state.SkipWithError("the batch failed");
        benchmark::DoNotOptimize(sink.count);

        // The same solver calls on the inputs the batch hands them (°C + 273.15, MPa as given).
        MoistAirCalculator calc;
        const auto t2 = Clock::now();
        for (int k = 0; k < kRepeats; ++k)
            for (const Row& row : rows) {
                MoistAirProperties r;
                int code = 0;
                const double tdb = units::CelsiusToKelvin(row.tdbC);
                if (dewPoint)
                    calc.CalcTdbTdpP(tdb, units::CelsiusToKelvin(row.second), kAtm, r, code, false);
                else
                    calc.CalcTdbRHP(tdb, row.second, kAtm, r, code, false);
                benchmark::DoNotOptimize(r);
            }
        const auto t3 = Clock::now();
        batchSeconds += std::chrono::duration<double>(t1 - t0).count();
        solveSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    const double runs = static_cast<double>(state.iterations());
    const double us = 1e6 / (runs * rowCount);
    state.counters["batch_per_row_us"] = batchSeconds * us;
    state.counters["solve_per_row_us"] = solveSeconds * us;
    state.counters["overhead_per_row_us"] = (batchSeconds - solveSeconds) * us;
}

} // namespace

BENCHMARK(BM_BatchOverhead)->ArgName("tdp")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
