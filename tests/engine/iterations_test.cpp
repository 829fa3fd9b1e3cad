// The five inverse iterations of MoistAir: each result is the root of its equation, the shared
// results of the memo change nothing, and the cases where an iteration must say "no result"
// rather than give a wrong number.

#include "engine/MoistAir.h"
#include "engine/MoistAirIterations.h"
#include "engine/MoistAirProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

#define EXPECT_SAME_DOUBLE(a, b) EXPECT_EQ(Bits(a), Bits(b)) << (a) << " vs " << (b)

constexpr double kAtm = 0.101325; // MPa

// Dry-bulb temperatures across the domain, K, including the phase boundaries and the ends.
const std::vector<double> kTemperatures = {173.15, 173.2,  193.15, 233.15, 263.15, 273.15, 273.16, 283.15,
                                           293.15, 313.15, 333.15, 353.15, 372.0,  423.15, 473.15};
// Total pressures, MPa.
const std::vector<double> kPressures = {0.000001, 0.001, 0.05, kAtm, 0.5, 2.0, 5.0};
const std::vector<double> kHumidities = {0.0, 5e-7, 0.03, 0.1, 0.35, 0.5, 0.8, 0.999, 1.0};

TEST(SharedEvaluations, EqualTheFormulationBitForBit) {
    MoistAir air;
    MoistAir reference;
    std::vector<double> temperatures = kTemperatures;
    for (double p : kPressures) {
        // Also the last temperatures before the saturation pressure reaches P, where the
        // formulation substitutes P for a saturation pressure within 0.001 Pa of it.
        double lo = 273.16, hi = 473.15;
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (air.SaturationPressure(mid) > 1e6 * p ? hi : lo) = mid;
        }
        if (lo > 273.2 && lo < 473.1)
            for (double d : {0.0, 1e-9, 1e-7, 1e-5})
                temperatures.push_back(lo - d);
    }
    for (double t : temperatures)
        for (double p : kPressures) {
            const double ps = air.SaturationPressure(t);
            const double f = air.EnhancementFactor(t, p);
            for (double rh : kHumidities) {
                SCOPED_TRACE(testing::Message() << "T=" << t << " P=" << p << " RH=" << rh);
                EXPECT_SAME_DOUBLE(iterations::HumidityRatioFrom(ps, f, rh, p),
                                   reference.HumidityRatio(t, rh, p));
                const iterations::MixtureProperties m = iterations::MixtureAt(air, t, rh, p);
                EXPECT_SAME_DOUBLE(m.volume, reference.Volume(t, rh, p));
                EXPECT_SAME_DOUBLE(m.enthalpy, reference.Enthalpy(t, rh, p));
                EXPECT_SAME_DOUBLE(m.entropy, reference.Entropy(t, rh, p));
            }
            SCOPED_TRACE(testing::Message() << "T=" << t << " P=" << p);
            const SaturatedState s = iterations::EvaluateSaturatedState(air, t, p);
            EXPECT_SAME_DOUBLE(s.ws, reference.HumidityRatio(t, 1.0, p));
            EXPECT_SAME_DOUBLE(s.h, reference.Enthalpy(t, 1.0, p));
            EXPECT_SAME_DOUBLE(s.hc, t < 273.15 ? reference.water.IceEnthalpy(t)
                                                : reference.water.WaterEnthalpy(t));
        }
}

// Each iteration returns the root of its own equation, to 1e-9 K for a temperature and to 1e-12
// of itself for a relative humidity: the defining equation changes sign within that distance of
// the result (or holds there within rounding).
TEST(Iterations, ResultsAreRootsOfTheirEquations) {
    MoistAir air;
    constexpr double dT = 1e-9; // K
    int checked = 0;
    for (double t : kTemperatures)
        for (double p : kPressures)
            for (double rh : kHumidities) {
                SCOPED_TRACE(testing::Message() << "T=" << t << " P=" << p << " RH=" << rh);
                const double w = air.HumidityRatio(t, rh, p);
                if (w == NOT_COMPUTED || rh == 0.0 || rh == 1.0)
                    continue;
                // Dew point: Ws(Tdp) = W(Tdb, RH).
                const double tdp = air.DewPointFromRH(t, rh, p);
                if (tdp != NOT_COMPUTED && tdp > 173.15 + dT) {
                    EXPECT_LE(air.HumidityRatio(tdp - dT, 1.0, p), w);
                    EXPECT_GE(air.HumidityRatio(std::min(t, tdp + dT), 1.0, p), w);
                    // RH back from the dew point.
                    EXPECT_NEAR(air.RHFromDewPoint(t, tdp, p), rh, 1e-9 * rh) << "Tdp=" << tdp;
                    ++checked;
                }
                // Wet bulb: the balance of adiabatic saturation meets the air's enthalpy.
                const double twb = air.WetBulbFromRH(t, rh, p);
                if (twb != NOT_COMPUTED && twb > 173.15 + dT) {
                    const double h = air.Enthalpy(t, rh, p);
                    const auto balance = [&](double x) {
                        const SaturatedState s = iterations::EvaluateSaturatedState(air, x, p);
                        return s.h - (s.ws - w) * s.hc - h;
                    };
                    EXPECT_LE(balance(twb - dT), 1e-12 * std::fabs(h) + 1e-12) << "Twb=" << twb;
                    EXPECT_GE(balance(std::min(t, twb + dT)), -1e-12 * std::fabs(h) - 1e-12) << "Twb=" << twb;
                    // RH back from the wet bulb, as far as the wet bulb determines it.
                    const double back = air.RHFromWetBulb(t, twb, p);
                    EXPECT_NEAR(air.WetBulbFromRH(t, back, p), twb, 1e-9);
                    ++checked;
                }
                // RH from the humidity ratio: W(Tdb, RH) = W.
                // (Its own rule gives no result at the ends of the temperature range.)
                if (t > 173.15 && t < 473.15) {
                    EXPECT_NEAR(air.RHFromHumidityRatio(t, w, p), rh, 1e-12 * rh);
                }
            }
    EXPECT_GT(checked, 300);
}

// One memo serves several iterations of the same state, in any order, with the same results.
TEST(Iterations, SharedMemoGivesTheSameResults) {
    MoistAir air;
    for (double t : {233.15, 293.15, 353.15})
        for (double p : {kAtm, 2.0}) {
            IterationMemo memo(t, p);
            for (double rh : {0.5, 0.2, 0.5, 0.9}) {
                EXPECT_SAME_DOUBLE(iterations::WetBulbFromRH(air, t, rh, p, memo),
                                   air.WetBulbFromRH(t, rh, p));
                EXPECT_SAME_DOUBLE(iterations::DewPointFromRH(air, t, rh, p, memo),
                                   air.DewPointFromRH(t, rh, p));
                const double w = air.HumidityRatio(t, rh, p);
                EXPECT_SAME_DOUBLE(iterations::RHFromHumidityRatio(air, t, w, p, memo),
                                   air.RHFromHumidityRatio(t, w, p));
            }
            // A memo made for another state is not used for this one.
            IterationMemo other(t + 1.0, p);
            EXPECT_SAME_DOUBLE(iterations::DewPointFromRH(air, t, 0.4, p, other),
                               air.DewPointFromRH(t, 0.4, p));
        }
}

// Bone-dry air has RH 0 exactly; the root of W(RH) = 0 at the end of the bracket would otherwise
// come out as a tiny negative number at many states.
TEST(RHFromHumidityRatio, BoneDryAirIsExactlyZero) {
    MoistAir air;
    for (double t : kTemperatures) {
        if (t <= 173.15 || t >= 473.15)
            continue;
        for (double p : kPressures) {
            SCOPED_TRACE(testing::Message() << "T=" << t << " P=" << p);
            EXPECT_SAME_DOUBLE(air.RHFromHumidityRatio(t, 0.0, p), 0.0);
        }
    }
}

// Air at its dew point is saturated: RH is 1 exactly, not the root finder's approximation.
TEST(RHFromDewPoint, DewPointEqualToDryBulbIsSaturated) {
    MoistAir air;
    for (double t : {173.15, 173.2, 233.15, 273.15, 273.16, 293.15, 353.15, 473.15})
        for (double p : {0.01, kAtm, 5.0}) {
            SCOPED_TRACE(testing::Message() << "T=" << t << " P=" << p);
            EXPECT_SAME_DOUBLE(air.RHFromDewPoint(t, t, p), 1.0);
        }
    // A dew point above the dry bulb is no state.
    EXPECT_EQ(air.RHFromDewPoint(293.15, 293.16, kAtm), NOT_COMPUTED);
    EXPECT_EQ(air.RHFromDewPoint(293.15, 293.15 + 1e-13, kAtm), NOT_COMPUTED);
}

TEST(Iterations, DefinedEndsOfTheScans) {
    MoistAir air;
    struct Case {
        const char* what;
        double got;
        double expected;
    };
    const Case cases[] = {
        {"no dew point below RH 0.000001", air.DewPointFromRH(293.15, 0.0000009, kAtm), NOT_COMPUTED},
        {"dew point of saturated air is Tdb", air.DewPointFromRH(293.15, 1.0, kAtm), 293.15},
        {"wet bulb of saturated air is Tdb", air.WetBulbFromRH(293.15, 1.0, kAtm), 293.15},
        {"wet bulb equal to dry bulb", air.RHFromWetBulb(293.15, 293.15, kAtm), 1.0},
        {"wet bulb within 2.2e-13 K of Tdb", air.RHFromWetBulb(293.15, 293.15 - 1e-13, kAtm), 1.0},
        {"W far above saturation", air.RHFromHumidityRatio(293.15, 0.05, kAtm), NOT_COMPUTED},
        {"negative W", air.RHFromHumidityRatio(293.15, -0.01, kAtm), NOT_COMPUTED},
        {"Tdb at the lower end", air.RHFromHumidityRatio(173.15, 0.0, kAtm), NOT_COMPUTED},
        {"Tdb at the upper end", air.RHFromHumidityRatio(473.15, 0.1, 5.0), NOT_COMPUTED},
    };
    for (const Case& c : cases)
        EXPECT_SAME_DOUBLE(c.got, c.expected) << c.what;
}

// A humidity ratio a little above saturation has no relative humidity. The root finder then has
// no sign change to keep, and must report that rather than a root of 0 (which would read as dry
// air) or any other number in 0…1.
TEST(RHFromHumidityRatio, SlightlyAboveSaturationHasNoResult) {
    MoistAir air;
    for (double t : {233.15, 263.15, 283.15, 293.15, 303.15, 313.15})
        for (double p : {kAtm, 0.5}) {
            const double ws = air.HumidityRatio(t, 1.0, p);
            for (double excess : {1e-5, 1e-4, 0.0005, 0.00099}) {
                SCOPED_TRACE(testing::Message() << "T=" << t << " P=" << p << " excess=" << excess);
                const double rh = air.RHFromHumidityRatio(t, ws + excess, p);
                EXPECT_FALSE(IsFractionInRange(rh)) << rh;
            }
        }
}

// Temperature at which the enhancement factor gives out at pressure p: just below the boiling
// point, where f·ps reaches p.
double EdgeOfEnhancement(const MoistAir& air, double p) {
    double lo = 273.16;
    double hi = 473.15;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (air.EnhancementFactor(mid, p) == NOT_COMPUTED)
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

// Near the boiling boundary the formulations give out; the iterations must then end with
// NOT_COMPUTED, never with NaN, a temperature above Tdb or a relative humidity outside 0…1.
TEST(Iterations, NearTheBoilingBoundary) {
    MoistAir air;
    for (double p : {0.01, kAtm, 1.0, 5.0}) {
        const double edge = EdgeOfEnhancement(air, p);
        for (double below : {0.0, 1e-12, 1e-9, 1e-6, 1e-3, 0.1}) {
            const double t = edge - below;
            SCOPED_TRACE(testing::Message() << "P=" << p << " T=edge-" << below);
            for (double rh : {0.0, 0.3, 0.9, 0.99999}) {
                for (double v : {air.DewPointFromRH(t, rh, p), air.WetBulbFromRH(t, rh, p)})
                    EXPECT_TRUE(v == NOT_COMPUTED || (std::isfinite(v) && v >= 173.15 && v <= t)) << v;
            }
            for (double target : {t - 0.5, t - 5.0, t - 30.0}) {
                for (double v : {air.RHFromDewPoint(t, target, p), air.RHFromWetBulb(t, target, p)})
                    EXPECT_TRUE(v == NOT_COMPUTED || std::isfinite(v)) << v;
            }
            for (double w : {0.0, 0.01, 0.5})
                EXPECT_TRUE(std::isfinite(air.RHFromHumidityRatio(t, w, p)));
        }
        // Beyond the edge the saturated state has no enhancement factor: no iteration result.
        EXPECT_EQ(air.WetBulbFromRH(edge + 1e-6, 0.5, p), NOT_COMPUTED);
        EXPECT_EQ(air.DewPointFromRH(edge + 1e-6, 0.5, p), NOT_COMPUTED);
    }
}

// Every call returns, and with a finite value or NOT_COMPUTED, whatever the arguments.
TEST(Iterations, AnyArgumentsGiveAFiniteValueOrNotComputed) {
    MoistAir air;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> temperatures = {nan,    -inf,  inf,    -1e300, 0.0,  173.1499,
                                              173.15, 300.0, 473.15, 473.16, 1e300};
    const std::vector<double> seconds = {nan, -inf, inf, -1e300, -1.0,  -1e-300,
                                         0.0, 0.5,  1.0, 1.5,    250.0, 1e300};
    const std::vector<double> pressures = {nan,      -inf, inf, -1.0, 0.0,  1e-300,
                                           0.000001, kAtm, 5.0, 5.1,  1e300};
    for (double t : temperatures)
        for (double x : seconds)
            for (double p : pressures) {
                SCOPED_TRACE(testing::Message() << "T=" << t << " x=" << x << " P=" << p);
                for (double v : {air.DewPointFromRH(t, x, p), air.WetBulbFromRH(t, x, p),
                                 air.RHFromWetBulb(t, x, p), air.RHFromDewPoint(t, x, p)})
                    EXPECT_TRUE(v == NOT_COMPUTED || std::isfinite(v)) << v;
                EXPECT_TRUE(std::isfinite(air.RHFromHumidityRatio(t, x, p)));
            }
}

} // namespace
