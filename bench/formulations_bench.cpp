// Cost per call of the formulations that the inverse iterations call hundreds of times per state.
#include "engine/DryAir.h"
#include "engine/MoistAir.h"
#include "engine/WaterSubstance.h"

#include <benchmark/benchmark.h>

namespace {

struct State {
    double tK, rh, pMPa;
};

// Cold (ice branch), room (liquid branch, standard atmosphere), hot and at high pressure.
constexpr State kStates[] = {
    {233.15, 1.0, 0.101325},
    {293.15, 0.5, 0.101325},
    {473.15, 1.0, 5.0},
};

void SetLabel(benchmark::State& st, const State& s) {
    st.SetLabel(std::to_string(s.tK) + " K, RH " + std::to_string(s.rh) + ", " + std::to_string(s.pMPa) +
                " MPa");
}

void BM_SaturationPressure(benchmark::State& st) {
    const MoistAir air;
    const State s = kStates[st.range(0)];
    for (auto _ : st)
        benchmark::DoNotOptimize(air.SaturationPressure(s.tK));
    SetLabel(st, s);
}

void BM_EnhancementFactor(benchmark::State& st) {
    const MoistAir air;
    const State s = kStates[st.range(0)];
    for (auto _ : st)
        benchmark::DoNotOptimize(air.EnhancementFactor(s.tK, s.pMPa));
    SetLabel(st, s);
}

void BM_HumidityRatio(benchmark::State& st) {
    const MoistAir air;
    const State s = kStates[st.range(0)];
    for (auto _ : st)
        benchmark::DoNotOptimize(air.HumidityRatio(s.tK, s.rh, s.pMPa));
    SetLabel(st, s);
}

void BM_MoistAirEnthalpy(benchmark::State& st) {
    MoistAir air;
    const State s = kStates[st.range(0)];
    for (auto _ : st)
        benchmark::DoNotOptimize(air.Enthalpy(s.tK, s.rh, s.pMPa));
    SetLabel(st, s);
}

void BM_DryAirVolume(benchmark::State& st) {
    const DryAir dry;
    const State s = kStates[st.range(0)];
    for (auto _ : st)
        benchmark::DoNotOptimize(dry.Volume(s.tK, s.pMPa));
    SetLabel(st, s);
}

// The temperature sweeps of the iterations call with a new temperature each time.
void BM_HumidityRatioSweep(benchmark::State& st) {
    const MoistAir air;
    double t = 200.0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(air.HumidityRatio(t, 1.0, 0.101325));
        t = t < 370.0 ? t + 0.37 : 200.0;
    }
}

} // namespace

BENCHMARK(BM_SaturationPressure)->DenseRange(0, 2);
BENCHMARK(BM_EnhancementFactor)->DenseRange(0, 2);
BENCHMARK(BM_HumidityRatio)->DenseRange(0, 2);
BENCHMARK(BM_MoistAirEnthalpy)->DenseRange(0, 2);
BENCHMARK(BM_DryAirVolume)->DenseRange(0, 2);
BENCHMARK(BM_HumidityRatioSweep);

BENCHMARK_MAIN();
