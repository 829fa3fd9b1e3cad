// The four state-point solvers: validation order and result codes, the record on failure and for
// a state out of range, the defined results at saturation and for dry air, English units, and
// that a failed iteration never reads as a valid humidity.

#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirProperties.h"
#include "engine/SolverTable.h"
#include "engine/UnitConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kAtm = 0.101325; // MPa

enum class Solver { TdbRHP, TdbTwbP, TdbTdpP, TdbWP };

// The four by their entries of the solver table.
const SolverInfo& Info(Solver s) {
    return *SolverOfEntry(static_cast<int>(s) + 1);
}

std::string Name(Solver s) {
    return std::string("Calc") + Info(s).name;
}

bool Solve(MoistAirCalculator& c, Solver s, double a, double b, double p, MoistAirProperties& r, int& code,
           bool english = false) {
    return (c.*Info(s).solve)(a, b, p, r, code, english);
}

// Indices of the properties that depend on the humidity (besides Twb, Tdp, Pwb, Pdp and RH).
constexpr int kHumidityDependent[] = {8, 9, 10, 11, 12, 13, 14, 20, 25, 30, 35};

TEST(Solvers, ValidationOrderAndCodes) {
    struct Case {
        Solver solver;
        double a, b, p;
        bool english;
        bool ok;
        int code;
    };
    const Case cases[] = {
        // Tdb bounds: inclusive; a ten-thousandth of a kelvin below is out.
        {Solver::TdbRHP, 173.15, 50, kAtm, false, true, 0},
        {Solver::TdbRHP, 473.15, 50, 5.0, false, true, 0},
        {Solver::TdbRHP, 173.15 - 0.0001, 50, kAtm, false, false, 1},
        // −100 °C entered as −100 + 273.15 lies one unit in the last place below 173.15.
        {Solver::TdbRHP, units::CelsiusToKelvin(-100.0), 50, kAtm, false, false, 1},
        {Solver::TdbRHP, units::CelsiusToKelvin(200.0), 50, 5.0, false, true, 0},
        // −148 °F converts to exactly 173.15 K; 392 °F to one unit above 473.15 K.
        {Solver::TdbRHP, -148.0, 50, 14.7, true, true, 0},
        {Solver::TdbRHP, 392.0, 50, 700.0, true, false, 1},
        // Pressure bounds.
        {Solver::TdbRHP, 173.15, 50, 0.000001, false, true, 0},
        {Solver::TdbRHP, 293.15, 50, 5.0, false, true, 0},
        {Solver::TdbRHP, 293.15, 50, 0.0, false, false, 3},
        {Solver::TdbRHP, 293.15, 50, 5.0000001, false, false, 3},
        // Relative humidity in percent.
        {Solver::TdbRHP, 293.15, 100, kAtm, false, true, 0},
        {Solver::TdbRHP, 293.15, 0, kAtm, false, true, 0},
        {Solver::TdbRHP, 293.15, 101, kAtm, false, false, 2},
        {Solver::TdbRHP, 293.15, -1, kAtm, false, false, 2},
        // Wet bulb and dew point: in range and not above Tdb.
        {Solver::TdbTwbP, 293.15, 293.15, kAtm, false, true, 0},
        {Solver::TdbTwbP, 293.15, 293.151, kAtm, false, false, 2},
        {Solver::TdbTwbP, 293.15, 173.1, kAtm, false, false, 2},
        {Solver::TdbTdpP, 293.15, 293.15, kAtm, false, true, 0},
        {Solver::TdbTdpP, 293.15, 293.151, kAtm, false, false, 2},
        // Humidity ratio: a fraction, and no more than saturated air at Tdb holds.
        {Solver::TdbWP, 293.15, 1.0, kAtm, false, false, 2},
        {Solver::TdbWP, 293.15, 0.01, kAtm, false, true, 0},
        {Solver::TdbWP, 318.15, 0.07, kAtm, false, false, 2},
        {Solver::TdbWP, 293.15, 1.01, kAtm, false, false, 2},
        // A wet bulb below dry air's (5.8 °C at 20 °C) is no state.
        {Solver::TdbTwbP, 293.15, 278.15, kAtm, false, false, 2},
        {Solver::TdbWP, 293.15, -0.001, kAtm, false, false, 2},
        // Above the boiling point at P a state exists while its vapour pressure stays below P;
        // one whose vapour pressure would reach P is code 4, and the solver returns true.
        {Solver::TdbRHP, 473.15, 50, 0.1, false, true, 4},
        {Solver::TdbRHP, 473.15, 6, 0.1, false, true, 0},
        {Solver::TdbTwbP, 473.15, 380, 0.1, false, true, 4},
        {Solver::TdbTwbP, 473.15, 340, 0.1, false, true, 0},
        // 27 °C is below the wet bulb of dry air at 200 °C: no state.
        {Solver::TdbTwbP, 473.15, 300, 0.1, false, false, 2},
        {Solver::TdbTdpP, 473.15, 375, 0.1, false, true, 4},
        {Solver::TdbTdpP, 473.15, 300, 0.1, false, true, 0},
        {Solver::TdbWP, 473.15, 0.01, 0.1, false, true, 0},
        {Solver::TdbRHP, 293.15, 50, 0.000001, false, true, 4},
        // Two inputs out of range: only the first in the order is reported.
        {Solver::TdbRHP, 100.0, 200, 0.0, false, false, 1},
        {Solver::TdbRHP, 300.0, 200, 0.0, false, false, 2},
        {Solver::TdbTwbP, 300.0, 301, 9.0, false, false, 2},
        {Solver::TdbWP, 500.0, 2.0, 9.0, false, false, 1},
    };
    MoistAirCalculator calc;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.solver) << "(" << c.a << ", " << c.b << ", " << c.p
                                        << (c.english ? ", english)" : ")"));
        MoistAirProperties r;
        int code = 0;
        EXPECT_EQ(Solve(calc, c.solver, c.a, c.b, c.p, r, code, c.english), c.ok);
        EXPECT_EQ(code, c.code);
    }
}

// The record is zero-filled first: a failed call leaves nothing of an earlier calculation.
TEST(Solvers, FailedCallLeavesAnAllZeroRecord) {
    MoistAirCalculator calc;
    for (Solver s : {Solver::TdbRHP, Solver::TdbTwbP, Solver::TdbTdpP, Solver::TdbWP}) {
        MoistAirProperties r;
        int code = 0;
        ASSERT_TRUE(calc.CalcTdbRHP(293.15, 50, kAtm, r, code, false));
        code = 0;
        EXPECT_FALSE(Solve(calc, s, 293.15, 400.0, kAtm, r, code)) << Name(s);
        EXPECT_EQ(code, 2) << Name(s);
        EXPECT_EQ(r, MoistAirProperties{}) << Name(s);
    }
}

// A state whose vapour pressure would exceed P keeps what does not depend on the humidity.
TEST(Solvers, StateOutOfRangeFillsTheRecordWithSentinels) {
    MoistAirCalculator calc;
    for (double tdb : {473.15, 373.15, 263.15}) {
        const double p = tdb == 263.15 ? 0.0001 : 0.1; // half of 260 Pa over ice exceeds 100 Pa
        // At 100 °C Ps is 101.4 kPa: 99 % of it is above 100 kPa.
        const double rhPercent = tdb == 373.15 ? 99 : 50;
        SCOPED_TRACE(tdb);
        MoistAirProperties r;
        int code = 0;
        ASSERT_TRUE(calc.CalcTdbRHP(tdb, rhPercent, p, r, code, false));
        EXPECT_EQ(code, CALC_POINT_OUT_OF_RANGE);
        EXPECT_EQ(r.Tdb, tdb);
        EXPECT_EQ(r.RH, rhPercent / 100);
        EXPECT_EQ(r.P, p);
        EXPECT_GT(r.Ps, p);
        for (int i : {2, 3, 6, 7})
            EXPECT_EQ(r[i], NOT_COMPUTED) << i;
        for (int i : kHumidityDependent)
            EXPECT_EQ(r[i], NOT_COMPUTED) << i;
        for (double v : {r.Va, r.Da, r.Ha, r.Sa, r.Vv, r.Dv, r.Hv, r.Sv}) {
            EXPECT_NE(v, NOT_COMPUTED);
            EXPECT_NE(v, 0.0);
        }
        if (tdb < 273.15) {
            EXPECT_NE(r.Vi, 0.0);
            EXPECT_EQ(r.Vw, 0.0);
        } else {
            EXPECT_NE(r.Vw, 0.0);
            EXPECT_EQ(r.Vi, 0.0);
        }
    }
}

TEST(Solvers, SaturatedAndDryAir) {
    MoistAirCalculator calc;
    for (double tdb : {233.15, 273.15, 293.15, 323.15})
        for (double p : {0.05, kAtm, 1.0}) {
            SCOPED_TRACE(testing::Message() << "Tdb=" << tdb << " P=" << p);
            MoistAirProperties r;
            int code = 0;
            // Wet bulb at Tdb: saturated, exactly.
            ASSERT_TRUE(calc.CalcTdbTwbP(tdb, tdb, p, r, code, false));
            EXPECT_EQ(r.RH, 1.0);
            EXPECT_EQ(r.Tdp, tdb);
            EXPECT_EQ(r.W, r.Ws);
            EXPECT_EQ(r.DS, 1.0);
            // Dew point at Tdb: saturated, exactly (air at its dew point).
            ASSERT_TRUE(calc.CalcTdbTdpP(tdb, tdb, p, r, code, false));
            EXPECT_EQ(r.RH, 1.0);
            EXPECT_EQ(r.Twb, tdb);
            EXPECT_EQ(r.DS, 1.0);
            // 100 %: wet bulb and dew point at Tdb.
            ASSERT_TRUE(calc.CalcTdbRHP(tdb, 100, p, r, code, false));
            EXPECT_EQ(r.Twb, tdb);
            EXPECT_EQ(r.Tdp, tdb);
            // 0 %: no dew point, no water.
            ASSERT_TRUE(calc.CalcTdbRHP(tdb, 0, p, r, code, false));
            EXPECT_EQ(r.Tdp, NOT_COMPUTED);
            EXPECT_EQ(r.Pdp, NOT_COMPUTED);
            EXPECT_EQ(r.W, 0.0);
            EXPECT_TRUE(IsTemperatureInRange(r.Twb));
            EXPECT_LT(r.Twb, tdb);
            // W = 0: bone-dry air is a state, RH 0 exactly.
            ASSERT_TRUE(calc.CalcTdbWP(tdb, 0.0, p, r, code, false));
            EXPECT_EQ(code, 0);
            EXPECT_EQ(r.RH, 0.0);
            EXPECT_EQ(r.W, 0.0);
            EXPECT_EQ(r.Xw, 0.0);
            EXPECT_EQ(r.Tdp, NOT_COMPUTED);
            EXPECT_NE(r.Vm, NOT_COMPUTED);
        }
    // At the lowest temperature: the dew point equal to Tdb is saturation, not dry air.
    MoistAirProperties r;
    int code = 0;
    ASSERT_TRUE(calc.CalcTdbTdpP(173.15, 173.15, kAtm, r, code, false));
    EXPECT_EQ(r.RH, 1.0);
    EXPECT_EQ(r.DS, 1.0);
}

// A W above saturation is no state of moist air: refused with code 2 and an empty record, far
// above or a little above. Within a rounding of saturation (as a printed saturated state comes
// back) it is saturated air.
TEST(Solvers, HumidityRatioAboveSaturationIsRefused) {
    MoistAirCalculator calc;
    for (double tdb : {173.2, 253.15, 283.15, 293.15, 303.15})
        for (double p : {kAtm, 0.5}) {
            MoistAirProperties sat;
            int code = 0;
            ASSERT_TRUE(calc.CalcTdbRHP(tdb, 100, p, sat, code, false));
            for (double excess : {0.01, 0.0005, 0.00001}) {
                SCOPED_TRACE(testing::Message() << "Tdb=" << tdb << " P=" << p << " excess=" << excess);
                MoistAirProperties r;
                code = 0;
                EXPECT_FALSE(calc.CalcTdbWP(tdb, sat.Ws + excess, p, r, code, false));
                EXPECT_EQ(code, CALC_ARG2_OUT_OF_RANGE);
                EXPECT_EQ(r, MoistAirProperties{});
            }
            MoistAirProperties r;
            code = 0;
            ASSERT_TRUE(calc.CalcTdbWP(tdb, sat.Ws * (1 + 1e-12), p, r, code, false));
            EXPECT_EQ(code, 0);
            EXPECT_NEAR(r.RH, 1.0, 1e-6);
        }
}

// Across Tdb and the wet bulbs below it, at two pressures: a (Tdb, Twb) state is either refused
// (no state has both) or a state whose own wet bulb, found from its relative humidity, is the
// given one, over water at 0 °C and above and over ice below. Just above 0 °C the wet-bulb
// balance steps where the condensed phase changes, and a search through the wet bulb of each
// trial humidity used to take the step for a root: up to 0.55 K off at 1 atm.
TEST(Solvers, WetBulbJustAboveFreezingIsTheStatesOwn) {
    MoistAirCalculator calc;
    int accepted = 0;
    int refused = 0;
    for (double p : {kAtm, 0.05})
        for (double tdbC = -3.0; tdbC <= 16.0; tdbC += 0.37)
            for (double twbC = -6.0; twbC <= tdbC; twbC += 0.043) {
                const double tdb = units::CelsiusToKelvin(tdbC);
                const double twb = units::CelsiusToKelvin(twbC);
                SCOPED_TRACE(testing::Message() << "P=" << p << " Tdb=" << tdbC << " Twb=" << twbC);
                MoistAirProperties r;
                int code = 0;
                if (!calc.CalcTdbTwbP(tdb, twb, p, r, code, false)) {
                    ASSERT_EQ(code, CALC_ARG2_OUT_OF_RANGE);
                    ++refused;
                    continue;
                }
                ++accepted;
                ASSERT_EQ(code, 0);
                MoistAirProperties own;
                ASSERT_TRUE(calc.CalcTdbRHP(tdb, r.RH * 100, p, own, code, false));
                ASSERT_NEAR(own.Twb, twb, 2e-6);
            }
    EXPECT_GT(accepted, 3000);
    EXPECT_GT(refused, 100);
}

// The other pairs with a wet bulb: each state found has the given wet bulb as its own.
TEST(Solvers, WetBulbPairsNearFreezingGiveTheStatesOwn) {
    MoistAirCalculator calc;
    for (double twbC = -1.0; twbC <= 1.0; twbC += 0.07)
        for (double rh : {2.0, 10.0, 40.0, 90.0}) {
            const double twb = units::CelsiusToKelvin(twbC);
            SCOPED_TRACE(testing::Message() << "Twb=" << twbC << " RH=" << rh);
            MoistAirProperties r;
            int code = 0;
            if (!calc.CalcTwbRHP(twb, rh, kAtm, r, code, false)) {
                ASSERT_EQ(code, CALC_ARG2_OUT_OF_RANGE);
                continue;
            }
            MoistAirProperties own;
            ASSERT_TRUE(calc.CalcTdbRHP(r.Tdb, rh, kAtm, own, code, false));
            ASSERT_NEAR(own.Twb, twb, 2e-6);
        }
}

TEST(Solvers, EnglishUnits) {
    MoistAirCalculator calc;
    MoistAirProperties e;
    int code = 0;
    ASSERT_TRUE(calc.CalcTdbRHP(68, 50, 14.7, e, code, true));
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(e.Tdb, 68.0, 1e-12);
    EXPECT_NEAR(e.P, 14.7, 1e-12);
    EXPECT_EQ(e.RH, 0.5);
    // The same state in SI, from the converted inputs, converted afterwards.
    MoistAirProperties s;
    ASSERT_TRUE(calc.CalcTdbRHP(units::FahrenheitToKelvin(68), 50, units::PsiToMPa(14.7), s, code, false));
    EXPECT_EQ(calc.ConvertSIToEnglish(s), e);
    EXPECT_NEAR(e.Ps, 0.339, 0.001); // psi at 68 °F
    EXPECT_NEAR(e.Twb, 56.8, 0.05);  // °F
    EXPECT_NEAR(e.Hm, 16.6, 0.1);    // Btu/lb
    EXPECT_NEAR(e.Vm, 13.5, 0.1);    // ft³/lb
    // English inputs of the other solvers: temperatures in °F.
    MoistAirProperties t;
    ASSERT_TRUE(calc.CalcTdbTwbP(68, e.Twb, 14.7, t, code, true));
    EXPECT_NEAR(t.RH, 0.5, 1e-6);
    ASSERT_TRUE(calc.CalcTdbTdpP(68, e.Tdp, 14.7, t, code, true));
    EXPECT_NEAR(t.RH, 0.5, 1e-6);
    ASSERT_TRUE(calc.CalcTdbWP(68, e.W, 14.7, t, code, true));
    EXPECT_NEAR(t.RH, 0.5, 1e-6);
}

// 20 °C, 50 %, the standard atmosphere, against hand values from the ideal-gas relations of the
// ASHRAE Handbook—Fundamentals, chapter 1 (humidity ratio 0.621945·pw/(p − pw), specific volume,
// enthalpy 1.006·t + W·(2501 + 1.86·t), the wet-bulb relation), with the saturation pressure of the
// IAPWS-95 tables (2.3392 kPa at 20 °C). Real air holds about 0.4 % more water at a given relative
// humidity (the enhancement factor, about 1.0044 here), which the tolerances of W, Xw and Hm allow;
// the temperatures and the volume hardly feel it.
TEST(Solvers, KnownState) {
    MoistAirCalculator calc;
    MoistAirProperties r;
    int code = 0;
    ASSERT_TRUE(calc.CalcTdbRHP(293.15, 50, kAtm, r, code, false));
    EXPECT_NEAR(r.Twb - 273.15, 13.78, 0.02);
    EXPECT_NEAR(r.Tdp - 273.15, 9.27, 0.02);
    EXPECT_NEAR(r.W / 0.007263, 1.0, 0.006);
    EXPECT_NEAR(r.Xw / 0.011543, 1.0, 0.006);
    EXPECT_NEAR(r.Vm, 0.8402, 0.0005);
    EXPECT_NEAR(r.Hm, 38.55, 0.1);
    EXPECT_NEAR(r.Ps * 1e6, 2339.2, 1);
}

} // namespace
