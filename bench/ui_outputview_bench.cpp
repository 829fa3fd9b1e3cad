// The output pane at scale: opening a point file of a million points (read, list every row, paint),
// appending one point to tables of different sizes, and painting after a jump to the end.
// Peak memory is the process's maximum resident set size, reported as a counter.
#include "doc/CTavrelDoc.h"
#include "engine/MoistAirProperties.h"
#include "ui/CTavrelOutputView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes on Linux
}

MoistAirProperties SamplePoint(int i) {
    MoistAirProperties rec;
    for (int k = 1; k <= kPropertyCount; ++k) {
        rec[k] = 0.01 * k + 1e-6 * i;
    }
    rec[1] = 253.15 + (i % 700) * 0.1;
    rec[2] = rec[1] - 3.0;
    rec[3] = rec[1] - 6.0;
    rec[4] = 0.101325;
    return rec;
}

// Writes a point file of `count` SI points straight in the file format (long count form, one class
// record, then class references), so that making the fixture costs no memory of its own.
std::string WritePointFile(const QString& folder, int count) {
    const std::string path = QDir(folder).filePath(QStringLiteral("million.tvr")).toStdString();
    std::ofstream out(path, std::ios::binary);
    auto u16 = [&out](std::uint16_t v) {
        const char b[2] = {char(v & 0xFF), char(v >> 8)};
        out.write(b, 2);
    };
    auto u32 = [&out](std::uint32_t v) {
        const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
        out.write(b, 4);
    };
    u16(0xFFFF);
    u32(static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            u16(0xFFFF);
            u16(CMoistAirPropObject::kSchema);
            const std::string name = CMoistAirPropObject::kClassName;
            u16(static_cast<std::uint16_t>(name.size()));
            out.write(name.data(), static_cast<std::streamsize>(name.size()));
        } else {
            u16(0x8001);
        }
        const MoistAirProperties rec = SamplePoint(i);
        for (int index : kMainPropertyIndices) {
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(rec[index]);
            for (int b = 0; b < 8; ++b) {
                out.put(char((bits >> (8 * b)) & 0xFF));
            }
        }
    }
    u16(0); // no English points
    return path;
}

// range(1) = 1: also write every row's texts (what the idle steps do after the window is up).
void BM_OpenMillionPointFile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool complete = state.range(1) != 0;
    // TAVREL_BENCH_POINT_FILE names a file to open instead (for instance one that tavrel-calc
    // --append --batch filled with computed points); its SI points are counted.
    QTemporaryDir dir;
    const QByteArray given = qgetenv("TAVREL_BENCH_POINT_FILE");
    const std::string path = given.isEmpty() ? WritePointFile(dir.path(), count) : given.toStdString();
    for (auto _ : state) {
        auto doc = std::make_unique<CTavrelDoc>();
        auto view = std::make_unique<CTavrelOutputView>(nullptr, doc.get());
        view->resize(1200, 400);
        view->show();
        QCoreApplication::processEvents();
        if (!doc->OpenDocumentFile(path)) {
            state.SkipWithError("open failed");
            return;
        }
        view->repaint();
        view->m_gridSI.viewport()->repaint();
        if (complete) {
            view->CompleteRows();
        }
        benchmark::DoNotOptimize(view->m_gridSI.GetRowCount());
        state.PauseTiming();
        if (given.isEmpty() && view->m_siRowCount != count) {
            state.SkipWithError("not every point listed");
        }
        view.reset();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = count;
    state.counters["peak_rss_MB"] = PeakResidentMB();
}
BENCHMARK(BM_OpenMillionPointFile)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The document alone reading the same file (no view): the share of the open that is not the tables.
void BM_ReadMillionPointFile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const std::string path = WritePointFile(dir.path(), count);
    for (auto _ : state) {
        CTavrelDoc doc;
        if (!doc.OpenDocumentFile(path)) {
            state.SkipWithError("open failed");
            return;
        }
        benchmark::DoNotOptimize(doc.m_siPoints.GetCount());
    }
}
BENCHMARK(BM_ReadMillionPointFile)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One calculated point reaching a table that already lists `range(0)` points.
void BM_AppendPoint(benchmark::State& state) {
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    view.resize(1200, 400);
    view.show();
    for (int i = 0; i < state.range(0); ++i) {
        doc.AddSIPoint(SamplePoint(i));
    }
    view.ResetGrids();
    view.ReloadPoints();
    view.CompleteRows();
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        doc.m_currentPoint = SamplePoint(i++);
        doc.UpdateAllViews(nullptr, HINT_SI_POINT_ADDED);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = view.m_siRowCount;
}
BENCHMARK(BM_AppendPoint)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Painting the visible rows after a jump to the end or the middle of a table of range(0) points.
void BM_PaintAfterScroll(benchmark::State& state) {
    CTavrelDoc doc;
    CTavrelOutputView view(nullptr, &doc);
    view.resize(1200, 400);
    view.show();
    for (int i = 0; i < state.range(0); ++i) {
        doc.AddSIPoint(SamplePoint(i));
    }
    view.ReloadPoints();
    QCoreApplication::processEvents();
    QScrollBar* bar = view.m_gridSI.verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step++ % 2 == 0) ? bar->maximum() : bar->maximum() / 2);
        view.m_gridSI.viewport()->repaint();
    }
}
BENCHMARK(BM_PaintAfterScroll)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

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
