// States, flows and process inputs for the process tests: a calculator, states by Tdb and RH or
// Twb, mass and volume flows, and the inputs of mixing, a coil and the one-state processes.
#pragma once

#include "engine/Processes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace processcases {

constexpr double kAtm = 0.101325; // MPa
constexpr double kC = 273.15;

inline MoistAirCalculator& Calc() {
    static MoistAirCalculator c;
    return c;
}

inline MoistAirProperties StateRH(double tC, double rhPercent, double p = kAtm) {
    MoistAirProperties r;
    int code = 0;
    EXPECT_TRUE(Calc().CalcTdbRHP(tC + kC, rhPercent, p, r, code, false));
    EXPECT_EQ(code, 0);
    return r;
}

inline MoistAirProperties StateTwb(double tC, double twbC, double p = kAtm) {
    MoistAirProperties r;
    int code = 0;
    EXPECT_TRUE(Calc().CalcTdbTwbP(tC + kC, twbC + kC, p, r, code, false));
    EXPECT_EQ(code, 0);
    return r;
}

inline AirFlow Mass(double kgPerS) {
    return {AirFlow::DryAirMass, kgPerS};
}
inline AirFlow Volume(double m3PerS) {
    return {AirFlow::Volume, m3PerS};
}

// |Σ terms| / Σ |terms|: how far a balance is from closing, relative to what flows through it.
inline double Imbalance(std::initializer_list<double> terms) {
    double sum = 0.0;
    double size = 0.0;
    for (double t : terms) {
        sum += t;
        size += std::fabs(t);
    }
    return size > 0.0 ? std::fabs(sum) / size : 0.0;
}

constexpr double kBalanceTolerance = 1e-9;

inline ProcessInput MixInput(const MoistAirProperties& a, AirFlow fa, const MoistAirProperties& b,
                             AirFlow fb) {
    ProcessInput in;
    in.kind = ProcessKind::Mixing;
    in.entering = a;
    in.other = b;
    in.flow = fa;
    in.otherFlow = fb;
    return in;
}

inline ProcessInput CoilInput(const MoistAirProperties& e, AirFlow f, ProcessMode mode, double v1,
                              double v2) {
    ProcessInput in;
    in.kind = ProcessKind::Coil;
    in.mode = mode;
    in.entering = e;
    in.flow = f;
    in.value1 = v1;
    in.value2 = v2;
    return in;
}

inline ProcessInput Single(ProcessKind kind, ProcessMode mode, const MoistAirProperties& e, AirFlow f,
                           double v1, double v2 = 0.0) {
    ProcessInput in;
    in.kind = kind;
    in.mode = mode;
    in.entering = e;
    in.flow = f;
    in.value1 = v1;
    in.value2 = v2;
    return in;
}

} // namespace processcases
