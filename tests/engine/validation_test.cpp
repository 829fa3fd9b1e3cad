// Sweeps over the solvers: every input gives a record of finite values and sentinels, and the
// solvers are inverse to one another across the whole domain.

#include "engine/MoistAir.h"
#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirProperties.h"
#include "engine/SolverTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double kAtm = 0.101325; // MPa

bool FiniteOrSentinel(const MoistAirProperties& r) {
    for (int i = 1; i <= kPropertyCount; ++i)
        if (!(r[i] == NOT_COMPUTED || std::isfinite(r[i])))
            return false;
    return true;
}

// Any doubles, NaN and infinities included, in SI and in English units: every call returns with
// a record whose every value is finite or NOT_COMPUTED, and a failed input check leaves zeros.
TEST(SolverInvariant, AnyInputGivesFiniteValuesOrSentinels) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double big = std::numeric_limits<double>::max();
    const std::vector<double> temperatures = {nan,   -inf,   inf,    -big,  big,    -1.0,
                                              0.0,   -148.0, 173.15, 200.0, 273.15, 300.0,
                                              373.1, 392.0,  473.15, 500.0, 1e-300, 1e300};
    const std::vector<double> seconds = {nan, -inf, inf, -big, big, -1.0,   -1e-300, 0.0,   1e-7,  0.004,
                                         0.5, 1.0,  50,  100,  101, 173.15, 250.0,   290.0, 473.15};
    const std::vector<double> pressures = {nan,    -inf, inf, -1.0, 0.0,  1e-300, 0.000001,
                                           0.0001, kAtm, 1.0, 5.0,  14.7, 725.0,  big};
    MoistAirCalculator calc;
    for (bool english : {false, true})
        for (double a : temperatures)
            for (double b : seconds)
                for (double p : pressures) {
                    for (const SolverInfo& solver : kSolvers) {
                        MoistAirProperties r;
                        r.Fill(123.0);
                        int code = 0;
                        const bool ok = (calc.*solver.solve)(a, b, p, r, code, english);
                        SCOPED_TRACE(testing::Message() << solver.name << " (" << a << ", " << b << ", " << p
                                                        << ") english=" << english);
                        EXPECT_TRUE(FiniteOrSentinel(r));
                        if (ok) {
                            EXPECT_TRUE(code == 0 || code == CALC_POINT_OUT_OF_RANGE) << code;
                        } else {
                            EXPECT_TRUE(code >= 1 && code <= 3) << code;
                            EXPECT_EQ(r, MoistAirProperties{});
                        }
                    }
                }
}

// Random inputs into every solver: raw bit patterns (NaN payloads, subnormals, infinities) and
// values drawn across and around each input's range, in SI and English units. Every call returns
// finite values or sentinels; a solved state has Tdb in the domain and RH in 0…1.
TEST(SolverInvariant, RandomInputsEverySolver) {
    std::mt19937_64 random(20261218);
    const auto anyDouble = [&] {
        const std::uint64_t bits = random();
        double d = 0.0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    };
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    // A value around the range of a quantity in the solver's SI units (h, s, v over what the
    // domain can reach and somewhat beyond).
    const auto around = [&](InputQuantity q) {
        switch (q) {
        case InputQuantity::Tdb:
        case InputQuantity::Twb:
        case InputQuantity::Tdp:
            return uniform(160.0, 490.0);
        case InputQuantity::RH:
            return uniform(-5.0, 105.0);
        case InputQuantity::W:
            return random() % 4 == 0 ? uniform(-0.01, 1.1) : uniform(0.0, 0.05);
        case InputQuantity::h:
            return uniform(-200.0, 3000.0);
        case InputQuantity::s:
            return uniform(-2.0, 10.0);
        case InputQuantity::v:
            return uniform(0.0, 5.0) * (random() % 3 == 0 ? 1e4 : 1.0);
        default:
            return std::pow(10.0, uniform(-7.0, 1.0));
        }
    };
    MoistAirCalculator calc;
    int solved = 0;
    for (const SolverInfo& solver : kSolvers) {
        for (int i = 0; i < 1000; ++i) {
            const int kind = static_cast<int>(random() % 8);
            const double a = kind == 0 ? anyDouble() : around(solver.first);
            const double b = kind == 1 ? anyDouble() : around(solver.second);
            const double p = kind == 2 ? anyDouble() : around(InputQuantity::P);
            const bool english = kind == 3;
            MoistAirProperties r;
            r.Fill(123.0);
            int code = 0;
            const bool ok = (calc.*solver.solve)(a, b, p, r, code, english);
            SCOPED_TRACE(testing::Message()
                         << solver.name << " (" << a << ", " << b << ", " << p << ") english=" << english);
            ASSERT_TRUE(FiniteOrSentinel(r));
            if (!ok) {
                ASSERT_TRUE(code >= 1 && code <= 3) << code;
                ASSERT_EQ(r, MoistAirProperties{});
                continue;
            }
            ASSERT_TRUE(code == 0 || code == CALC_POINT_OUT_OF_RANGE) << code;
            ASSERT_TRUE(r.RH == NOT_COMPUTED || IsFractionInRange(r.RH)) << r.RH;
            if (code == 0 && !english) {
                ASSERT_TRUE(IsTemperatureInRange(r.Tdb)) << r.Tdb;
                ++solved;
            }
        }
    }
    EXPECT_GT(solved, 1000);
}

// Just below the boiling point at P the formulations give out one after the other; every solver
// still returns finite values or sentinels, and a relative humidity it reports lies in 0…1.
TEST(SolverInvariant, NearTheBoilingPoint) {
    MoistAirCalculator calc;
    MoistAir air;
    for (double p : {0.001, 0.01, kAtm, 0.5, 1.0, 2.5, 5.0}) {
        double lo = 273.16, hi = 473.15;
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (air.SaturationPressure(mid) > 1e6 * p ? hi : lo) = mid;
        }
        for (double below : {0.0, 1e-12, 1e-9, 1e-6, 1e-3, 0.1, 1.0}) {
            const double tdb = lo - below;
            SCOPED_TRACE(testing::Message() << "P=" << p << " Tdb=boiling-" << below);
            for (int solver = 0; solver < 4; ++solver) {
                const std::vector<double> seconds =
                    solver == 0   ? std::vector<double>{0.0, 30.0, 99.9, 100.0}
                    : solver == 3 ? std::vector<double>{0.0, 0.1, 1.0}
                                  : std::vector<double>{tdb, tdb - 1e-6, tdb - 0.5, tdb - 20.0};
                for (double b : seconds) {
                    MoistAirProperties r;
                    int code = 0;
                    if (!(calc.*SolverOfEntry(solver + 1)->solve)(tdb, b, p, r, code, false)) {
                        // A W more than saturated air holds there is no state: refused, nothing kept.
                        EXPECT_TRUE(code == CALC_ARG2_OUT_OF_RANGE || code == CALC_NOT_CONVERGED) << code;
                        EXPECT_EQ(r, MoistAirProperties{});
                        continue;
                    }
                    EXPECT_TRUE(FiniteOrSentinel(r)) << "solver " << solver << " b=" << b;
                    EXPECT_TRUE(r.RH == NOT_COMPUTED || IsFractionInRange(r.RH)) << solver << " " << r.RH;
                    for (double t : {r.Twb, r.Tdp})
                        EXPECT_TRUE(t == NOT_COMPUTED || (IsTemperatureInRange(t) && t <= tdb))
                            << solver << " " << t;
                }
            }
        }
    }
}

// The pairs of states just below the boiling point, where the formulations give out: each solver
// gets the state's own values and values a little off them; it returns finite values or
// sentinels, a relative humidity in 0…1, and for a solved state a Tdb in the domain.
TEST(SolverInvariant, NearTheBoilingPointEveryPair) {
    MoistAirCalculator calc;
    const auto input = [](const MoistAirProperties& r, InputQuantity q) {
        switch (q) {
        case InputQuantity::Tdb:
            return r.Tdb;
        case InputQuantity::Twb:
            return r.Twb;
        case InputQuantity::Tdp:
            return r.Tdp;
        case InputQuantity::RH:
            return r.RH * 100;
        case InputQuantity::W:
            return r.W;
        case InputQuantity::h:
            return r.Hm;
        case InputQuantity::s:
            return r.Sm;
        default:
            return r.Vm;
        }
    };
    int solved = 0;
    for (double p : {0.001, kAtm, 1.0, 5.0}) {
        const double top = calc.HighestTdb(p);
        for (double below : {0.0, 1e-6, 1e-3, 0.5})
            for (double rh : {0.0, 30.0, 99.9, 100.0}) {
                MoistAirProperties made;
                int code = 0;
                calc.CalcTdbRHP(top - below, rh, p, made, code, false);
                if (code != 0)
                    continue;
                for (const SolverInfo& solver : kSolvers) {
                    const double a = input(made, solver.first);
                    const double b = input(made, solver.second);
                    if (a == NOT_COMPUTED || b == NOT_COMPUTED || !std::isfinite(a * b))
                        continue;
                    for (double factor : {1.0, 1.0 + 1e-9, 1.0 - 1e-6, 1.01}) {
                        MoistAirProperties r;
                        code = 0;
                        const bool ok = (calc.*solver.solve)(a, b * factor, p, r, code, false);
                        SCOPED_TRACE(testing::Message() << solver.name << " P=" << p << " top-" << below
                                                        << " RH=" << rh << " factor " << factor);
                        EXPECT_TRUE(FiniteOrSentinel(r));
                        EXPECT_TRUE(r.RH == NOT_COMPUTED || IsFractionInRange(r.RH)) << r.RH;
                        if (ok && code == 0) {
                            // Above the top saturated air ends, and the state is taken as one that
                            // cannot be saturated: Ws does not apply.
                            EXPECT_TRUE(IsTemperatureInRange(r.Tdb)) << r.Tdb;
                            EXPECT_EQ(r.Tdb > top, IsNotApplicable(r, 13)) << r.Tdb << " top " << top;
                            ++solved;
                        }
                    }
                }
            }
    }
    EXPECT_GT(solved, 100);
}

// The solvers' iterations are inverse to one another: the wet bulb, dew point and humidity ratio
// of a state given by RH give that RH back, within what each iteration's stopping rule allows,
// wherever they are defined. Judged where the stopping rule is set: the state found must
// reproduce the given quantity to the root finder's tolerance, and RH itself must agree to that
// tolerance divided by the sensitivity of the quantity to RH.
TEST(SolverInvariant, InverseConsistencyOverTheDomain) {
    MoistAirCalculator calc;
    std::vector<double> temperatures;
    for (double c = -100.0; c <= 200.0; c += 12.5)
        temperatures.push_back(std::clamp(c + 273.15, 173.15, 473.15));
    temperatures.push_back(273.16);
    const std::vector<double> pressures = {0.000001, 0.0001, 0.01, kAtm, 0.5, 2.0, 5.0};
    const std::vector<double> humidities = {1.0, 3.0, 10.0, 25.0, 50.0, 77.0, 95.0, 99.5};
    int compared = 0;
    for (double tdb : temperatures)
        for (double p : pressures)
            for (double rh : humidities) {
                MoistAirProperties r;
                int code = 0;
                ASSERT_TRUE(calc.CalcTdbRHP(tdb, rh, p, r, code, false));
                if (code != 0)
                    continue;
                SCOPED_TRACE(testing::Message() << "Tdb=" << tdb << " RH=" << rh << "% P=" << p);
                const double given = rh * 0.01;
                // Sensitivities of Twb, Tdp and W to RH at this state (per unit of RH).
                MoistAirProperties lo, hi;
                const double d = std::min(0.005, given / 2);
                calc.CalcTdbRHP(tdb, (given - d) * 100, p, lo, code, false);
                calc.CalcTdbRHP(tdb, (given + d) * 100, p, hi, code, false);
                MoistAirProperties back;
                if (IsTemperatureInRange(r.Twb) && IsTemperatureInRange(lo.Twb) &&
                    IsTemperatureInRange(hi.Twb)) {
                    ASSERT_TRUE(calc.CalcTdbTwbP(tdb, r.Twb, p, back, code, false));
                    ASSERT_NE(back.RH, NOT_COMPUTED) << "Twb=" << r.Twb;
                    MoistAirProperties again;
                    calc.CalcTdbRHP(tdb, back.RH * 100, p, again, code, false);
                    EXPECT_NEAR(again.Twb, r.Twb, 5e-9);
                    const double slope = (hi.Twb - lo.Twb) / (2 * d);
                    EXPECT_NEAR(back.RH, given, 5e-9 / slope + 1e-12);
                    ++compared;
                }
                if (IsTemperatureInRange(r.Tdp) && IsTemperatureInRange(lo.Tdp) &&
                    IsTemperatureInRange(hi.Tdp)) {
                    ASSERT_TRUE(calc.CalcTdbTdpP(tdb, r.Tdp, p, back, code, false));
                    ASSERT_NE(back.RH, NOT_COMPUTED) << "Tdp=" << r.Tdp;
                    MoistAirProperties again;
                    calc.CalcTdbRHP(tdb, back.RH * 100, p, again, code, false);
                    EXPECT_NEAR(again.Tdp, r.Tdp, 5e-8);
                    const double slope = (hi.Tdp - lo.Tdp) / (2 * d);
                    EXPECT_NEAR(back.RH, given, 5e-8 / slope + 1e-12);
                    ++compared;
                }
                // (The humidity-ratio iteration does not work at the very ends of the range.)
                if (IsFractionInRange(r.W) && tdb > 173.15 && tdb < 473.15) {
                    ASSERT_TRUE(calc.CalcTdbWP(tdb, r.W, p, back, code, false));
                    ASSERT_NE(back.RH, NOT_COMPUTED) << "W=" << r.W;
                    // The root finder stops at a bracket of 1e-6 in RH at the latest.
                    EXPECT_NEAR(back.RH, given, 1.5e-6);
                    EXPECT_NEAR(back.W, r.W, 1.5e-6 * (hi.W - lo.W) / (2 * d) + 1e-15);
                    ++compared;
                }
            }
    EXPECT_GT(compared, 1000);
}

// Bone-dry air and saturated air through each solver.
TEST(SolverInvariant, EndsOfTheHumidityRange) {
    MoistAirCalculator calc;
    for (double tdb : {173.2, 233.15, 273.15, 303.15, 353.15})
        for (double p : {0.01, kAtm, 5.0}) {
            MoistAirProperties r;
            int code = 0;
            ASSERT_TRUE(calc.CalcTdbRHP(tdb, 100, p, r, code, false));
            if (code != 0)
                continue;
            SCOPED_TRACE(testing::Message() << "Tdb=" << tdb << " P=" << p);
            MoistAirProperties back;
            calc.CalcTdbWP(tdb, r.W, p, back, code, false);
            EXPECT_NEAR(back.RH, 1.0, 1e-6);
            calc.CalcTdbTdpP(tdb, r.Tdp, p, back, code, false);
            EXPECT_EQ(back.RH, 1.0);
            calc.CalcTdbTwbP(tdb, r.Twb, p, back, code, false);
            EXPECT_EQ(back.RH, 1.0);
            calc.CalcTdbWP(tdb, 0.0, p, back, code, false);
            EXPECT_EQ(back.RH, 0.0);
        }
}

} // namespace
