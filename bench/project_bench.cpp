// Writing and reading a project file of 1,000,000 points through the document's real Save and
// Open path (locked, synced, atomic), and the memory the opened document takes against the same
// points opened from a point file.
//
// Two projects: /0 the points' values alone (what a converted point file holds), /1 every point
// with a label, its inputs (pair, values, units, text) and the time it was made.
//
// Memory: Linux resets the peak resident size when "5" is written to /proc/self/clear_refs.
// held_MiB is what the open document keeps (resident size after the open minus before it),
// peak_MiB the most the open needed on the way; *_over_tvr set both against opening the same
// points from a point file.
#include "doc/CTavrelDoc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr std::size_t kPoints = 1'000'000;
constexpr double kMiB = 1024.0 * 1024.0;

long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return 0;
}

struct Memory {
    double held = 0; ///< bytes kept after the operation
    double peak = 0; ///< bytes at the most during it
};

template <typename Fn>
Memory Measure(Fn&& fn) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKiB("VmRSS");
    fn();
    return {static_cast<double>(StatusKiB("VmRSS") - before) * 1024.0,
            static_cast<double>(StatusKiB("VmHWM") - before) * 1024.0};
}

std::string BenchPath(const char* extension) {
    return (std::filesystem::temp_directory_path() /
            ("tavrel-project-bench-" + std::to_string(::getpid()) + extension))
        .string();
}

/// A state's values with all their digits, as the solvers give them.
MoistAirProperties SampleRecord(std::size_t i) {
    MoistAirProperties p;
    const double base = 273.15 + static_cast<double>(i % 5000) * 0.0137;
    for (int k = 1; k <= kPropertyCount; ++k)
        p[k] = base * (1.0 + k * M_SQRT2 * 1e-3) / (k % 3 == 0 ? 1000.0 : 1.0);
    return p;
}

void FillDocument(CTavrelDoc& doc, bool details) {
    for (std::size_t i = 0; i < kPoints; ++i) {
        doc.AddSIPoint(SampleRecord(i));
        CMoistAirPropObject* point = doc.m_siPoints.GetAt(doc.m_siPoints.GetCount() - 1);
        point->m_madeAt = 0;
        if (details) {
            point->m_label = "P" + std::to_string(i);
            point->m_madeAt = 1'797'595'200 + static_cast<std::int64_t>(i);
            point->SetInputs(
                {"TdbRHP", {20.0 + static_cast<double>(i % 100) * 0.1, 50.0, 1.01325}, {"°C", "%", "bar"}});
            point->m_inputs = "function (Tdb, RH, P): 20 °C, 50%, 1.01325 bar";
        }
    }
}

void BM_SaveProject(benchmark::State& state) {
    const bool details = state.range(0) != 0;
    CTavrelDoc doc;
    FillDocument(doc, details);
    const std::string path = BenchPath(".tavrel");
    for (auto _ : state)
        if (!doc.OnSaveDocument(path))
            state.SkipWithError(doc.LastErrorMessage().c_str());
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(fileBytes) * state.iterations());
    state.counters["file_MB"] = fileBytes / 1e6;
    std::filesystem::remove(path);
}

void BM_OpenProject(benchmark::State& state) {
    const bool details = state.range(0) != 0;
    const std::string project = BenchPath(".tavrel");
    const std::string points = BenchPath(".tvr");
    {
        CTavrelDoc doc;
        FillDocument(doc, details);
        if (!doc.OnSaveDocument(project) || !doc.OnSaveDocument(points)) {
            state.SkipWithError(doc.LastErrorMessage().c_str());
            return;
        }
    }
    // The same points from the point file, for the comparison.
    Memory tvr;
    {
        auto doc = std::make_unique<CTavrelDoc>();
        tvr = Measure([&] { doc->OnOpenDocument(points); });
    }
    Memory memory;
    for (auto _ : state) {
        auto doc = std::make_unique<CTavrelDoc>();
        const Memory m = Measure([&] {
            if (!doc->OnOpenDocument(project) || doc->m_siPoints.GetCount() != kPoints)
                state.SkipWithError(("open failed: " + doc->LastErrorMessage()).c_str());
        });
        memory.held = std::max(memory.held, m.held);
        memory.peak = std::max(memory.peak, m.peak);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(project));
    state.SetBytesProcessed(static_cast<std::int64_t>(fileBytes) * state.iterations());
    state.counters["held_MiB"] = memory.held / kMiB;
    state.counters["peak_MiB"] = memory.peak / kMiB;
    state.counters["tvr_held_MiB"] = tvr.held / kMiB;
    state.counters["held_over_tvr"] = memory.held / tvr.held;
    state.counters["peak_over_tvr"] = memory.peak / tvr.peak;
    std::filesystem::remove(project);
    std::filesystem::remove(points);
}

} // namespace

BENCHMARK(BM_SaveProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
