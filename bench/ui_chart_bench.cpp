// The chart view with many points: a repaint after a pan, after a new point, and after the
// pressure changed (new line families), each the view's own paint at 900 x 640 pixels.
#include "doc/CTavrelDoc.h"
#include "engine/MoistAirCalculator.h"
#include "quantities/ChartCurves.h"
#include "ui/CChartView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

constexpr double kStandardAtmosphere = 0.101325; // MPa

// A document of `count` SI points spread over the default chart at `pMPa`.
std::unique_ptr<CTavrelDoc> DocumentOf(int count, double pMPa) {
    auto doc = std::make_unique<CTavrelDoc>();
    MoistAirCalculator calc;
    for (int i = 0; i < count; ++i) {
        const double tC = -5.0 + 50.0 * std::fmod(0.618034 * i, 1.0);
        const double rh = 5.0 + 90.0 * std::fmod(0.754878 * i, 1.0);
        MoistAirProperties r;
        int code = 0;
        calc.CalcTdbRHP(tC + 273.15, rh, pMPa, r, code, false);
        doc->AddSIPoint(r);
    }
    return doc;
}

void Paint(CChartView& view, QImage& image) {
    QPainter painter(&image);
    view.render(&painter);
}

struct Setup {
    std::unique_ptr<CTavrelDoc> doc;
    std::unique_ptr<CChartView> view;
    QImage image{900, 640, QImage::Format_ARGB32_Premultiplied};
    explicit Setup(int count) : doc(DocumentOf(count, kStandardAtmosphere)) {
        view = std::make_unique<CChartView>(nullptr, doc.get());
        view->resize(image.size());
        Paint(*view, image); // the lines are computed once, before the measured repaints
    }
};

void BM_RepaintAfterPan(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        s.view->PanBy(QPointF((step++ % 2 == 0) ? 12.0 : -12.0, 0.0));
        Paint(*s.view, s.image);
    }
    state.counters["families"] = s.view->FamilyComputations();
}
BENCHMARK(BM_RepaintAfterPan)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterNewPoint(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    MoistAirCalculator calc;
    MoistAirProperties r;
    int code = 0;
    calc.CalcTdbRHP(298.15, 50.0, kStandardAtmosphere, r, code, false);
    for (auto _ : state) {
        s.doc->AddSIPoint(r);
        s.doc->m_currentPoint = r;
        s.doc->UpdateAllViews(nullptr, HINT_SI_POINT_ADDED);
        Paint(*s.view, s.image);
    }
}
BENCHMARK(BM_RepaintAfterNewPoint)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every new point is at a pressure not seen before: the line families are computed anew.
void BM_RepaintAfterPressureSwitch(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    MoistAirCalculator calc;
    int step = 0;
    for (auto _ : state) {
        const double p = 0.08 + 0.0001 * (step++ % 1000);
        MoistAirProperties r;
        int code = 0;
        calc.CalcTdbRHP(298.15, 50.0, p, r, code, false);
        s.doc->AddSIPoint(r);
        s.doc->m_currentPoint = r;
        s.doc->UpdateAllViews(nullptr, HINT_SI_POINT_ADDED);
        Paint(*s.view, s.image);
    }
    state.counters["families"] = s.view->FamilyComputations();
}
BENCHMARK(BM_RepaintAfterPressureSwitch)->Arg(10000)->Unit(benchmark::kMillisecond);

// The line families alone, at a new pressure each time.
void BM_ComputeFamilies(benchmark::State& state) {
    const bool english = state.range(0) != 0;
    const ChartRange range = chart::DefaultRange(english);
    int step = 0;
    for (auto _ : state) {
        const ChartFamilies f =
            ComputeChartFamilies(0.08 + 0.0001 * (step++ % 1000), english, CoveredRange(range, english));
        benchmark::DoNotOptimize(f.curves.size());
    }
}
BENCHMARK(BM_ComputeFamilies)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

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
