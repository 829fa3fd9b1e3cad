// File > Import States at the size a year of ten-minute readings has: 100,000 rows of (Tdb, RH, P)
// and of (Tdb, Twb, P), read, calculated on two worker threads (as on a two-core machine; run the
// program pinned, e.g. taskset -c 0,1), made into points and added to the document as one
// undoable step, with the output pane listing them. The target is under 3 s per import.
#include "doc/CTavrelDoc.h"
#include "ui/CPointHistory.h"
#include "ui/CTavrelOutputView.h"
#include "ui/StateImport.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 100000;

// Synthetic weather: a seasonal and a daily swing of the dry bulb around 10 °C, a relative
// humidity between 30 and 90 %, the wet bulb a few kelvin below the dry bulb, pressure near 1 bar.
std::string Weather(bool wetBulb) {
    std::string text = wetBulb ? "Tdb[C],Twb[C],P[bar]\n" : "Tdb[C],RH[%],P[bar]\n";
    char line[96];
    for (int i = 0; i < kRows; ++i) {
        const double day = i / 144.0;
        const double tdb = 10.0 + 12.0 * std::sin(2 * M_PI * day / 365.0) + 5.0 * std::sin(2 * M_PI * day);
        const double rh = 60.0 - 30.0 * std::sin(2 * M_PI * day);
        const double p = 1.01325 + 0.01 * std::sin(2 * M_PI * day / 7.0);
        const double second = wetBulb ? tdb - 1.0 - 4.0 * (90.0 - rh) / 60.0 : rh;
        std::snprintf(line, sizeof line, "%.2f,%.2f,%.5f\n", tdb, second, p);
        text += line;
    }
    return text;
}

void ImportIntoDocument(benchmark::State& state, bool wetBulb) {
    const std::string text = Weather(wetBulb);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CTavrelDoc>();
        auto history = std::make_unique<CPointHistory>(*doc);
        auto view = std::make_unique<CTavrelOutputView>(nullptr, doc.get());
        state.ResumeTiming();
        StateImport import = ImportStates(text, "weather.csv", {}, 2);
        if (import.si.size() != static_cast<std::size_t>(kRows)) {
            state.SkipWithError("rows failed");
            return;
        }
        CPointHistory::ImportPoints(*doc, std::move(import.si), std::move(import.english));
        benchmark::DoNotOptimize(view->m_siRowCount);
        state.PauseTiming(); // tearing the document down is not part of the import
        view.reset();
        history.reset();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ImportStates_TdbRHP(benchmark::State& state) {
    ImportIntoDocument(state, false);
}
void BM_ImportStates_TdbTwbP(benchmark::State& state) {
    ImportIntoDocument(state, true);
}

} // namespace

BENCHMARK(BM_ImportStates_TdbRHP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportStates_TdbTwbP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
