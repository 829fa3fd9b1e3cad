// Writing and reading a point file of 1,000,000 points (114 MB) through the document's real Save
// and Open path, with the peak memory each needs beyond what the process held before.
//
// Memory: Linux resets the peak resident size when "5" is written to /proc/self/clear_refs; the
// counters are the peak during one operation minus the resident size just before it, set against
// the points' own size in memory (1,000,000 x sizeof(CMoistAirPropObject)).
#include "doc/CTavrelDoc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr std::size_t kPoints = 1'000'000;
constexpr double kMiB = 1024.0 * 1024.0;

/// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or 0 where there is none.
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return 0;
}

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// Peak resident memory gained during fn, in bytes.
template <typename Fn>
double PeakGrowth(Fn&& fn) {
    ResetPeak();
    const long before = StatusKiB("VmRSS");
    fn();
    return static_cast<double>(StatusKiB("VmHWM") - before) * 1024.0;
}

std::string BenchPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("tavrel-bench-" + std::to_string(::getpid()) + ".tvr"))
            .string();
    return path;
}

MoistAirProperties SampleRecord(std::size_t i) {
    MoistAirProperties p;
    for (int k = 1; k <= kPropertyCount; ++k)
        p[k] = 273.15 + static_cast<double>(i % 1000) * 0.01 + k;
    return p;
}

void FillDocument(CTavrelDoc& doc) {
    for (std::size_t i = 0; i < kPoints; ++i)
        doc.AddSIPoint(SampleRecord(i));
}

const double kPointsOwnBytes = static_cast<double>(kPoints * sizeof(CMoistAirPropObject));

void BM_SavePointFile(benchmark::State& state) {
    CTavrelDoc doc;
    FillDocument(doc);
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, PeakGrowth([&] {
                            if (!doc.OnSaveDocument(BenchPath()))
                                state.SkipWithError(doc.LastErrorMessage().c_str());
                        }));
    }
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(BenchPath()));
    state.SetBytesProcessed(static_cast<std::int64_t>(fileBytes) * state.iterations());
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_extra_MiB"] = peak / kMiB;
}

void BM_OpenPointFile(benchmark::State& state) {
    {
        CTavrelDoc doc;
        FillDocument(doc);
        if (!doc.OnSaveDocument(BenchPath())) {
            state.SkipWithError(doc.LastErrorMessage().c_str());
            return;
        }
    }
    double peak = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<CTavrelDoc>();
        peak = std::max(peak, PeakGrowth([&] {
                            if (!doc->OnOpenDocument(BenchPath()) || doc->m_siPoints.GetCount() != kPoints)
                                state.SkipWithError("open failed");
                        }));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(BenchPath()));
    state.SetBytesProcessed(static_cast<std::int64_t>(fileBytes) * state.iterations());
    state.counters["points_own_MiB"] = kPointsOwnBytes / kMiB;
    state.counters["peak_extra_MiB"] = peak / kMiB;
    state.counters["peak_over_points"] = peak / kPointsOwnBytes;
    std::filesystem::remove(BenchPath());
}

} // namespace

BENCHMARK(BM_SavePointFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OpenPointFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

BENCHMARK_MAIN();
