// The engine's invariant: no formulation returns NaN or infinity. Over the whole domain and just
// outside it every call returns, with a finite value or NOT_COMPUTED.
#include "engine/DryAir.h"
#include "engine/MoistAir.h"
#include "engine/MoistAirProperties.h"
#include "engine/WaterSubstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Evaluates the moist-air, dry-air and water formulations at many states and rejects a result that
// is neither finite nor the sentinel. Two helpers build the temperature and pressure grids, and
// CheckState runs the operations at one state and hands back a text, empty when all is well. The
// tests feed it the full grid, states next to boiling, and arguments such as NaN or infinity. Each
// of these tests reuses one MoistAir for all its states, so a state is also evaluated after
// whatever the previous one left in the object.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// NaN equals nothing, so it fails the first comparison and is then rejected by isfinite.
bool FiniteOrSentinel(double v) {
    return v == NOT_COMPUTED || std::isfinite(v);
}

std::vector<double> SweepTemperatures() {
    std::vector<double> t;
    // The step 0.75 is exact in binary, so the loop gives 409 values and ends on 476.0 itself.
    for (double x = 170.0; x <= 476.0; x += 0.75)
        t.push_back(x);
    // Grid values end in .00, .25, .50 or .75 and so miss these switch points. Each is added with
    // its two neighbouring doubles, to exercise both sides of a < or <= test. The second argument
    // of nextafter only sets the direction.
    for (double b : {173.15, 273.15, 273.16, 373.125, 403.128, 473.15}) {
        t.push_back(b);
        t.push_back(std::nextafter(b, 0.0));
        t.push_back(std::nextafter(b, 1000.0));
    }
    return t;
}

std::vector<double> SweepPressures() {
    std::vector<double> p;
    // Geometric steps cover the small decades as densely as the large ones: 27 values, the last
    // about 4.34, since the next would be about 7.8.
    for (double x = 1e-6; x < 5.1; x *= 1.8)
        p.push_back(x);
    for (double b : {1e-6, 0.101325, 1.0, 5.0, 5.1}) {
        p.push_back(b);
        p.push_back(std::nextafter(b, 0.0));
        p.push_back(std::nextafter(b, 10.0));
    }
    return p;
}

// Checks every operation at one (T, RH, P); returns a description of the first failure.
std::string CheckState(MoistAir& air, const DryAir& dry, const WaterSubstance& water, double t, double rh,
                       double p) {
    struct Named {
        const char* name;
        double value;
    };
    // Enthalpy and Entropy of dry air take this volume as an argument. If it is NOT_COMPUTED it is
    // passed on unchanged, so they must cope with it too.
    const double va = dry.Volume(t, p);
    // Initialisers in braces run from left to right, and all of them finish before the first value
    // is checked.
    const Named values[] = {
        {"EnhancementFactor", air.EnhancementFactor(t, p)},
        {"SaturationPressure", air.SaturationPressure(t)},
        {"HumidityRatio", air.HumidityRatio(t, rh, p)},
        {"MolarVolume", air.MolarVolume(t, rh, p)},
        {"MoistAir::Volume", air.Volume(t, rh, p)},
        {"MoistAir::Enthalpy", air.Enthalpy(t, rh, p)},
        {"MoistAir::Entropy", air.Entropy(t, rh, p)},
        {"DryAir::Volume", va},
        {"DryAir::Enthalpy", dry.Enthalpy(t, va)},
        {"DryAir::Entropy", dry.Entropy(t, p, va)},
        {"IceSaturationPressure", water.IceSaturationPressure(t)},
        {"WaterSaturationPressure", water.WaterSaturationPressure(t)},
        {"IceVolume", water.IceVolume(t)},
        {"IceEnthalpy", water.IceEnthalpy(t)},
        {"IceEntropy", water.IceEntropy(t)},
        {"WaterVolume", water.WaterVolume(t)},
        {"WaterEnthalpy", water.WaterEnthalpy(t)},
        {"WaterEntropy", water.WaterEntropy(t)},
        {"VaporVolume", water.VaporVolume(t)},
        {"VaporEnthalpy", water.VaporEnthalpy(t)},
        {"VaporEntropy", water.VaporEntropy(t)},
    };
    for (const auto& v : values)
        if (!FiniteOrSentinel(v.value))
            return std::string(v.name) + " = " + std::to_string(v.value);
    return {};
}

TEST(EngineInvariant, SweepOverTheDomainAndJustOutside) {
    MoistAir air;
    const DryAir dry;
    const WaterSubstance water;
    int failures = 0;
    // 427 temperatures, 42 pressures and 5 humidities make 89,670 states.
    for (double t : SweepTemperatures())
        for (double p : SweepPressures())
            for (double rh : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                const std::string failure = CheckState(air, dry, water, t, rh, p);
                // The counter moves only on a failure. The first ten are described and the rest
                // only counted, which keeps the log short.
                if (!failure.empty() && ++failures <= 10)
                    ADD_FAILURE() << failure << " at T=" << t << " RH=" << rh << " P=" << p;
            }
    EXPECT_EQ(failures, 0);
}

// Coefficients without range tests are finite over the sweep's temperatures (the solubility fits,
// which have no real value far below the ice point, say NOT_COMPUTED there).
TEST(EngineInvariant, CoefficientsAreFiniteOverTheSweep) {
    const Substance s;
    const WaterSubstance water;
    // These functions depend on temperature alone, so no pressure or humidity loop is needed.
    for (double t : SweepTemperatures()) {
        const double values[] = {s.Baa(t),
                                 s.Caaa(t),
                                 s.Baw(t),
                                 s.Caaw(t),
                                 s.Caww(t),
                                 s.Bww(t),
                                 s.Cwww(t),
                                 s.BaaDT(t),
                                 s.CaaaDT(t),
                                 s.BawDT(t),
                                 s.CaawDT(t),
                                 s.CawwDT(t),
                                 s.BwwDT(t),
                                 s.CwwwDT(t),
                                 s.BPrime(t),
                                 s.CPrime(t),
                                 s.BPrimeDT(t),
                                 s.CPrimeDT(t),
                                 s.WaterMolarVolume(t),
                                 s.IceMolarVolume(t),
                                 s.WaterCompressibility(t),
                                 s.IceCompressibility(t),
                                 s.HenryConstant(t),
                                 s.HenryO2(t),
                                 s.HenryN2(t),
                                 water.WaterSaturationSlope(t),
                                 water.WaterAlpha(t)};
        for (double v : values)
            EXPECT_TRUE(FiniteOrSentinel(v)) << t;
    }
}

// Within a hair of the boiling point, f·ps reaches p: the substitution may not settle and the
// dry-air fraction vanishes. Every call still returns a finite value or the sentinel.
TEST(EngineInvariant, NearTheBoilingPoint) {
    MoistAir air;
    const DryAir dry;
    const WaterSubstance water;
    for (double p : {1e-3, 0.01, 0.101325, 0.5, 1.0, 1.5}) {
        double lo = 273.16, hi = 473.15;
        // Bisection keeps ps <= p at lo and ps > p at hi. About 52 halvings bring the two to
        // neighbouring doubles; later passes change nothing.
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (air.SaturationPressure(mid) <= p * 1e6 ? lo : hi) = mid;
        }
        // Doubles here are about 5.7e-14 K apart, so even 1e-12 is some 18 steps. Positive offsets
        // cross to the boiling side.
        for (double dt : {-1e-3, -1e-5, -1e-7, -1e-8, -3e-9, -1e-9, -1e-10, -1e-12, 0.0, 1e-12, 1e-9}) {
            double t = lo + dt;
            // Tries three successive doubles downwards from each offset, as rounding can change
            // the outcome from one to the next.
            for (int k = 0; k < 3; ++k, t = std::nextafter(t, 0.0))
                for (double rh : {0.0, 0.5, 0.999999, 1.0}) {
                    const std::string failure = CheckState(air, dry, water, t, rh, p);
                    EXPECT_TRUE(failure.empty()) << failure << " at T=" << t << " RH=" << rh << " P=" << p;
                }
        }
    }
}

TEST(EngineInvariant, NonFiniteArguments) {
    MoistAir air;
    const DryAir dry;
    const WaterSubstance water;
    // The sentinel is itself an argument here, because a failed result may be passed to another
    // call.
    const double specials[] = {kNaN, kInf, -kInf, NOT_COMPUTED, 0.0, -1.0};
    for (double bad : specials) {
        // A bad temperature gives the sentinel wherever there is a range test.
        EXPECT_EQ(air.SaturationPressure(bad), NOT_COMPUTED) << bad;
        EXPECT_EQ(air.HumidityRatio(bad, 0.5, 0.1), NOT_COMPUTED) << bad;
        EXPECT_EQ(air.Enthalpy(bad, 0.5, 0.1), NOT_COMPUTED) << bad;
        EXPECT_EQ(air.EnhancementFactor(bad, 0.1), NOT_COMPUTED) << bad;
        EXPECT_EQ(dry.Volume(bad, 0.1), NOT_COMPUTED) << bad;
        EXPECT_EQ(water.VaporEnthalpy(bad), NOT_COMPUTED) << bad;
        // Bad humidity or pressure: finite or the sentinel, never NaN.
        for (double t : {200.0, 273.15, 300.0, 470.0}) {
            EXPECT_EQ(CheckState(air, dry, water, t, 0.5, bad), "") << t << " P=" << bad;
            // A humidity of 0.0 is ordinary dry air, so the sentinel cannot be demanded for every
            // entry.
            EXPECT_EQ(CheckState(air, dry, water, t, bad, 0.1), "") << t << " RH=" << bad;
        }
    }
}

} // namespace
