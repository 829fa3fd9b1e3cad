// The solver table and the solvers of every pair: round trips from states made by CalcTdbRHP over
// a grid that covers the domain, in SI and English units; the input checks and the pairs that no
// state has; the same record as CalcTdbRHP for the same state.

#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirProperties.h"
#include "engine/SolverTable.h"
#include "engine/UnitConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using Q = InputQuantity;

constexpr double kAtm = 0.101325; // MPa

/// The value of an input quantity in a record (SI or English alike; RH in percent).
double InputOf(const MoistAirProperties& r, Q q) {
    switch (q) {
    case Q::Tdb:
        return r.Tdb;
    case Q::Twb:
        return r.Twb;
    case Q::Tdp:
        return r.Tdp;
    case Q::RH:
        return r.RH == NOT_COMPUTED ? NOT_COMPUTED : r.RH * 100.0;
    case Q::W:
        return r.W;
    case Q::h:
        return r.Hm;
    case Q::s:
        return r.Sm;
    case Q::v:
        return r.Vm;
    case Q::P:
        return r.P;
    }
    return NOT_COMPUTED;
}

bool Solve(MoistAirCalculator& calc, const SolverInfo& s, double a, double b, double p, MoistAirProperties& r,
           int& code, bool english) {
    return (calc.*s.solve)(a, b, p, r, code, english);
}

// The pairs whose two lines nearly coincide on the chart, so that the pair barely fixes the
// state: checked for consistency (the state found has the given pair) instead of by the round trip.
// (Twb, s): s barely changes along a wet-bulb line and has a maximum near its dry end; (h, s):
// the constant-h lines run nearly along the wet-bulb lines.
bool IsWeakPair(const SolverInfo& s) {
    return s.second == Q::s && (s.first == Q::Twb || s.first == Q::h);
}

// Where the humidity ratio is carried only in the last digits of the inputs, kg/kg: the molar
// volume of the formulation is solved to about 1e-9 of itself, and along a wet-bulb line of the
// driest states (W < 1e-6) v fixes W to a few times 1e-8.
double HumidityRatioFloor(const SolverInfo& s) {
    if (s.first == Q::Twb && s.second == Q::v)
        return 1e-7;
    return s.second == Q::v ? 1e-8 : 1e-11;
}

TEST(SolverTable, EveryPairOnceInTheOrderOfTheFunctionList) {
    const Q quantities[] = {Q::Tdb, Q::Twb, Q::Tdp, Q::RH, Q::W, Q::h, Q::s, Q::v};
    std::set<std::pair<Q, Q>> pairs;
    std::set<std::string> names;
    for (std::size_t i = 0; i < kSolvers.size(); ++i) {
        const SolverInfo& s = kSolvers[i];
        EXPECT_EQ(s.entry, static_cast<int>(i) + 1);
        EXPECT_EQ(SolverOfEntry(s.entry), &s);
        EXPECT_NE(s.first, s.second);
        EXPECT_TRUE(pairs.insert({std::min(s.first, s.second), std::max(s.first, s.second)}).second)
            << s.name;
        EXPECT_TRUE(names.insert(s.name).second) << s.name;
        EXPECT_EQ(FindSolver(s.first, s.second), &s);
        EXPECT_EQ(FindSolver(s.second, s.first), &s);
    }
    // Any two of the eight fix the state, except the dew point with the humidity ratio.
    for (Q a : quantities)
        for (Q b : quantities)
            if (a != b) {
                EXPECT_EQ(FindSolver(a, b) == nullptr, IsWaterContentPair(a, b))
                    << InputInfo(a).symbol << "," << InputInfo(b).symbol;
            }
    EXPECT_EQ(pairs.size(), 27u);
    EXPECT_EQ(std::string(kSolvers[0].name), "TdbRHP");
    EXPECT_EQ(std::string(kSolvers[21].name), "TdpHP");
    EXPECT_EQ(std::string(kSolvers[26].name), "SVP");
    EXPECT_EQ(SolverOfEntry(0), nullptr);
    EXPECT_EQ(SolverOfEntry(28), nullptr);
    EXPECT_EQ(FindSolver(Q::Tdb, Q::P), nullptr);
}

TEST(SolverTable, RangesOfTheInputs) {
    MoistAirCalculator calc;
    double lo = 0.0, hi = 0.0;
    ASSERT_TRUE(InputRangeAt(calc, Q::Tdb, kAtm, lo, hi));
    EXPECT_EQ(lo, 173.15);
    EXPECT_EQ(hi, 473.15);
    ASSERT_TRUE(InputRangeAt(calc, Q::RH, kAtm, lo, hi));
    EXPECT_EQ(hi, 100.0);
    // h, s and v: from dry air at 173.15 K to saturated air at the top of the domain.
    for (Q q : {Q::h, Q::s, Q::v}) {
        SCOPED_TRACE(InputInfo(q).symbol);
        for (double p : {0.000001, 0.01, kAtm, 2.0, 5.0}) {
            ASSERT_TRUE(InputRangeAt(calc, q, p, lo, hi)) << p;
            EXPECT_LT(lo, hi);
            MoistAirProperties dry, wet;
            int code = 0;
            ASSERT_TRUE(calc.CalcTdbRHP(173.15, 0, p, dry, code, false));
            const double top = calc.HighestTdb(p);
            ASSERT_TRUE(calc.CalcTdbRHP(top, 100, p, wet, code, false));
            EXPECT_EQ(lo, InputOf(dry, q));
            EXPECT_NEAR(hi, InputOf(wet, q), 1e-12 * std::fabs(hi));
        }
        EXPECT_FALSE(InputRangeAt(calc, q, 0.0, lo, hi));
    }
    // The top of the domain: 473.15 K where water cannot boil below it, else just below boiling.
    EXPECT_EQ(calc.HighestTdb(5.0), 473.15);
    EXPECT_NEAR(calc.HighestTdb(kAtm), 373.124, 0.001);
    EXPECT_TRUE(std::isnan(calc.HighestTdb(0.0)));
}

struct GridState {
    MoistAirProperties si;
    MoistAirProperties english;
    double p; // MPa
};

// States of CalcTdbRHP over the domain: Tdb from −100 to 200 °C, RH 0 to 100 %, P from 1 Pa to
// 5 MPa; only those whose every property is determined.
const std::vector<GridState>& Grid() {
    static const std::vector<GridState> grid = [] {
        std::vector<GridState> g;
        MoistAirCalculator calc;
        for (double p : {0.000001, 0.001, 0.05, kAtm, 0.5, 2.0, 5.0})
            for (double c = -100.0; c <= 200.0; c += 12.5)
                for (double rh : {0.0, 1.0, 10.0, 50.0, 90.0, 99.0, 100.0}) {
                    GridState s;
                    s.p = p;
                    int code = 0;
                    const double tdb = std::max(173.15, c + 273.15);
                    if (!calc.CalcTdbRHP(tdb, rh, p, s.si, code, false) || code != 0)
                        continue;
                    bool complete = true;
                    for (int i = 1; i <= kPropertyCount; ++i)
                        if (s.si[i] == NOT_COMPUTED && i != 3 && i != 7) // no dew point at RH 0
                            complete = false;
                    if (!complete)
                        continue;
                    s.english = s.si;
                    calc.ConvertSIToEnglish(s.english);
                    g.push_back(s);
                }
        return g;
    }();
    return grid;
}

// Whether a state's pair is one the solver can be asked for: each input determined and in its own
// range (W at most 1), and not the dry-air pair (RH 0 with W 0 holds at any temperature).
bool IsAskable(const SolverInfo& s, const MoistAirProperties& r) {
    for (Q q : {s.first, s.second}) {
        const double x = InputOf(r, q);
        if (x == NOT_COMPUTED)
            return false;
        if (q == Q::W && !IsFractionInRange(x))
            return false;
    }
    return !(s.first == Q::RH && s.second == Q::W && r.RH == 0.0);
}

// Feeds every askable grid state back through the solver in the given unit system; the state
// found must be the state made: Tdb within 0.001 K, W within 1e-5 relative (or HumidityRatioFloor
// for the driest states, whose water h, s and v carry only in their last digits).
void RoundTrip(const SolverInfo& s, bool english) {
    MoistAirCalculator calc;
    int asked = 0;
    int failed = 0;
    int endMisses = 0;
    double worstT = 0.0;
    double worstW = 0.0;
    double worstWetW = 0.0; // over states with W of at least 1e-6
    for (const GridState& g : Grid()) {
        const MoistAirProperties& made = english ? g.english : g.si;
        if (!IsAskable(s, g.si))
            continue;
        ++asked;
        const double p = english ? made.P : g.p;
        MoistAirProperties back;
        int code = 0;
        const bool ok =
            Solve(calc, s, InputOf(made, s.first), InputOf(made, s.second), p, back, code, english);
        SCOPED_TRACE(testing::Message() << s.name << (english ? " English" : " SI") << " from Tdb="
                                        << g.si.Tdb << " K RH=" << g.si.RH << " P=" << g.p << " MPa");
        if (!ok || code != 0) {
            ++failed;
            // Known: in English units a bone-dry or saturated state, at the very end of its line,
            // can convert a rounding beyond it; a few of those find no state.
            const bool lineEnd = english && (g.si.RH == 0.0 || g.si.RH == 1.0);
            if (lineEnd)
                ++endMisses;
            else if (!IsWeakPair(s))
                ADD_FAILURE() << "no state, code " << code;
            continue;
        }
        MoistAirProperties backSI = back;
        if (english)
            calc.ConvertEnglishToSI(backSI);
        // A given Twb, Tdp or RH is stored as given.
        for (Q q : {s.first, s.second})
            if (q == Q::Twb || q == Q::Tdp || q == Q::RH) {
                // (up to the conversions: °F to K and back, percent to a fraction and back)
                EXPECT_NEAR(InputOf(back, q), InputOf(made, q), 1e-12 * std::fabs(InputOf(made, q)))
                    << InputInfo(q).symbol;
            }
        const double dT = std::fabs(backSI.Tdb - g.si.Tdb);
        const double dW = std::fabs(backSI.W - g.si.W);
        worstT = std::max(worstT, dT);
        if (g.si.W > 0.0)
            worstW = std::max(worstW, dW / g.si.W);
        if (g.si.W >= 1e-6)
            worstWetW = std::max(worstWetW, dW / g.si.W);
        if (IsWeakPair(s)) {
            // The state found has the pair: the given entropy and the wet bulb of the state.
            EXPECT_NEAR(backSI.Sm, g.si.Sm, 1e-9 + 1e-12 * std::fabs(g.si.Sm));
            MoistAirProperties check;
            calc.CalcTdbRHP(backSI.Tdb, backSI.RH * 100, g.p, check, code, false);
            EXPECT_NEAR(check.Twb, g.si.Twb, 0.01);
            continue;
        }
        EXPECT_LE(dT, 0.001);
        EXPECT_LE(dW, 1e-5 * g.si.W + HumidityRatioFloor(s));
    }
    EXPECT_GT(asked, 500);
    EXPECT_LE(endMisses, 3);

    if (IsWeakPair(s)) {
        EXPECT_LT(failed, asked / 10) << failed << " of " << asked << " without a state";
    }
    const std::string key = std::string(s.name) + (english ? "_English" : "_SI");
    const auto text = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.3g", v);
        return std::string(buffer);
    };
    testing::Test::RecordProperty(key + "_worst_dTdb_K", text(worstT));
    testing::Test::RecordProperty(key + "_worst_relative_dW", text(worstW));
    testing::Test::RecordProperty(key + "_worst_relative_dW_from_1e-6", text(worstWetW));
    testing::Test::RecordProperty(key + "_line_ends_without_a_state", std::to_string(endMisses));
}

class PairRoundTrip : public testing::TestWithParam<int> {};

TEST_P(PairRoundTrip, SI) {
    RoundTrip(*SolverOfEntry(GetParam()), false);
}
TEST_P(PairRoundTrip, English) {
    RoundTrip(*SolverOfEntry(GetParam()), true);
}

INSTANTIATE_TEST_SUITE_P(AllPairs, PairRoundTrip, testing::Range(5, 28),
                         [](const testing::TestParamInfo<int>& param) {
                             return std::string(SolverOfEntry(param.param)->name);
                         });

// Every pair of one state gives the record CalcTdbRHP gives at the (Tdb, RH) found, up to the
// given Twb, Tdp or RH: Tdb, RH and the other inputs agree, and so do all properties that depend
// only on them.
TEST(PairSolvers, SameRecordAsTdbRHPAtTheStateFound) {
    MoistAirCalculator calc;
    MoistAirProperties made;
    int code = 0;
    ASSERT_TRUE(calc.CalcTdbRHP(303.15, 40, kAtm, made, code, false));
    for (const SolverInfo& s : kSolvers) {
        SCOPED_TRACE(s.name);
        MoistAirProperties r;
        ASSERT_TRUE(Solve(calc, s, InputOf(made, s.first), InputOf(made, s.second), kAtm, r, code, false));
        MoistAirProperties again;
        ASSERT_TRUE(calc.CalcTdbRHP(r.Tdb, r.RH * 100, kAtm, again, code, false));
        // A given Twb or Tdp is stored as given, and its saturation pressure follows it.
        for (Q q : {s.first, s.second}) {
            if (q == Q::Twb) {
                again.Twb = r.Twb;
                again.Pwb = r.Pwb;
            }
            if (q == Q::Tdp) {
                again.Tdp = r.Tdp;
                again.Pdp = r.Pdp;
            }
        }
        for (int i = 1; i <= kPropertyCount; ++i)
            EXPECT_NEAR(r[i], again[i], 1e-12 * std::fabs(again[i])) << kProperties[i - 1].symbol;
    }
}

// Input checks in the order first, second, pressure; then the pairs no state has.
TEST(PairSolvers, InputChecksAndPairsWithoutAState) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Q first, second;
        double a, b, p;
        bool english;
        int code; // 0: solved
    };
    const Case cases[] = {
        // Own ranges: temperatures, RH in percent, W a fraction, h, s, v numbers; P.
        {Q::Twb, Q::RH, 173.1, 50, kAtm, false, 1},
        {Q::Twb, Q::RH, 290, 101, kAtm, false, 2},
        {Q::Twb, Q::RH, 290, 50, 5.1, false, 3},
        {Q::Twb, Q::RH, 500, 101, 0.0, false, 1},
        {Q::RH, Q::W, -1, 0.01, kAtm, false, 1},
        {Q::RH, Q::W, 50, 1.5, kAtm, false, 2},
        {Q::h, Q::s, nan, 0.1, kAtm, false, 1},
        {Q::h, Q::v, 50, nan, kAtm, false, 2},
        {Q::W, Q::h, 0.01, 50, nan, false, 3},
        {Q::Tdb, Q::h, 173.14, 50, kAtm, false, 1},
        // −148 °F is exactly 173.15 K; 392 °F a little above 473.15 K.
        {Q::Twb, Q::RH, -148, 50, 14.7, true, 0},
        {Q::Tdb, Q::v, 392, 20, 700, true, 1},
        // At P: a first input no state has.
        {Q::Twb, Q::RH, 380, 50, kAtm, false, 1}, // wet bulb above boiling at 1 atm
        {Q::Tdp, Q::h, 380, 50, kAtm, false, 1},  // dew point above boiling
        {Q::W, Q::h, 0.5, 50, 5.0, false, 1},     // more water than saturated air holds at 200 °C, 50 bar
        {Q::h, Q::s, -300, 0.1, kAtm, false, 1},  // colder than dry air at 173.15 K
        {Q::h, Q::v, 2000, 0.1, 5.0, false, 1},   // more than the domain reaches at 50 bar
        // Pairs no state has.
        {Q::Tdb, Q::h, 293.15, 500, kAtm, false, 2}, // wetter than saturated air at Tdb
        {Q::Tdb, Q::h, 293.15, 10, kAtm, false, 2},  // drier than dry air at Tdb
        {Q::Tdb, Q::v, 293.15, 0.5, kAtm, false, 2},
        {Q::Twb, Q::Tdp, 290, 291, kAtm, false, 2}, // dew point above the wet bulb
        {Q::Twb, Q::W, 290, 0.05, kAtm, false, 2},  // beyond saturation at Twb
        {Q::Twb, Q::h, 290, 500, kAtm, false, 2},   // enthalpy above saturated air at Twb
        {Q::Twb, Q::h, 290, -50, kAtm, false, 2},   // below dry air on the wet-bulb line
        {Q::Tdp, Q::RH, 280, 0, kAtm, false, 2},    // dry air has no dew point
        {Q::RH, Q::W, 0, 0, kAtm, false, 2},        // dry air at any temperature
        {Q::RH, Q::W, 50, 0, kAtm, false, 2},
        {Q::RH, Q::W, 0, 0.01, kAtm, false, 2},
        {Q::RH, Q::W, 100, 0.9, 5.0, false, 2}, // W beyond saturation at the highest Tdb
        {Q::W, Q::h, 0.01, 10, kAtm, false, 2}, // colder than its dew point
        {Q::Tdp, Q::v, 280, 0.5, kAtm, false, 2},
        {Q::h, Q::v, 50, 5.0, kAtm, false, 2},
        // Ends that are states.
        {Q::Twb, Q::RH, 290, 100, kAtm, false, 0},
        {Q::Tdp, Q::RH, 280, 100, kAtm, false, 0},
        {Q::RH, Q::h, 0, 50, kAtm, false, 0},
        {Q::W, Q::v, 0, 0.9, kAtm, false, 0},
        {Q::Tdb, Q::h, 473.15, 600, 5.0, false, 0},
    };
    MoistAirCalculator calc;
    for (const Case& c : cases) {
        const SolverInfo* s = FindSolver(c.first, c.second);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->first, c.first);
        SCOPED_TRACE(testing::Message() << s->name << "(" << c.a << ", " << c.b << ", " << c.p << ")");
        MoistAirProperties r;
        r.Fill(7.0);
        int code = 0;
        const bool ok = Solve(calc, *s, c.a, c.b, c.p, r, code, c.english);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(ok, c.code == 0);
        if (!ok) {
            EXPECT_EQ(r, MoistAirProperties{});
        } else {
            // (A dew point below 173.15 K, or of dry air, is not determined.)
            MoistAirProperties si = r;
            if (c.english)
                calc.ConvertEnglishToSI(si);
            EXPECT_TRUE(si.Tdb >= 173.15 - 1e-9 && si.Tdb <= 473.15 && IsFractionInRange(si.RH) &&
                        si.Hm != NOT_COMPUTED);
        }
    }
}

// States at a Tdb above the boiling point at P: every pair gives back the state that (Tdb, W)
// fixes, in SI and in English units; Ws and DS do not apply there. The weak pairs (IsWeakPair)
// are checked for consistency: the state found has the pair given.
TEST(PairSolvers, AboveBoilingEveryPairRoundTrips) {
    MoistAirCalculator calc;
    struct Case {
        double tdbC, w, p;
    };
    const Case cases[] = {{105, 0.01, kAtm},  {150, 0.1, kAtm}, {150, 0.9, kAtm}, {200, 0.0005, kAtm},
                          {200, 0.5, kAtm},   {160, 0.05, 0.5}, {200, 0.3, 0.5},  {120, 0.001, 0.05},
                          {30, 0.002, 0.003}, {-20, 1e-4, 5e-5}};
    for (const Case& c : cases) {
        for (bool english : {false, true}) {
            const double tdb = c.tdbC + 273.15;
            MoistAirProperties ref;
            int code = 0;
            ASSERT_TRUE(calc.CalcTdbWP(tdb, c.w, c.p, ref, code, false));
            ASSERT_EQ(code, 0) << c.tdbC << " " << c.w;
            ASSERT_FALSE(calc.CanSaturate(tdb, c.p));
            EXPECT_TRUE(IsNotApplicable(ref, 13) && IsNotApplicable(ref, 14));
            EXPECT_FALSE(IsNotApplicable(ref, 12));
            EXPECT_NEAR(ref.W, c.w, 1e-12 * c.w);
            EXPECT_GT(ref.RH, 0.0);
            EXPECT_LE(ref.RH, std::min(1.0, ref.P / ref.Ps));
            EXPECT_LT(ref.Twb, tdb);
            EXPECT_LE(ref.Tdp, ref.Twb);
            MoistAirProperties in = ref;
            if (english)
                calc.ConvertSIToEnglish(in);
            for (const SolverInfo& s : kSolvers) {
                SCOPED_TRACE(testing::Message() << s.name << " at " << c.tdbC << " °C, W " << c.w << ", "
                                                << c.p << " MPa" << (english ? ", English" : ""));
                MoistAirProperties r;
                int code2 = 0;
                const double a = InputOf(in, s.first);
                const double b = InputOf(in, s.second);
                ASSERT_TRUE(Solve(calc, s, a, b, in.P, r, code2, english));
                EXPECT_EQ(code2, 0);
                if (IsWeakPair(s)) {
                    // The pair, given back (of two states with the pair, the one found may be
                    // the other, below the boiling point).
                    EXPECT_NEAR(InputOf(r, s.second), b, 1e-8 * std::max(1.0, std::fabs(b)));
                    EXPECT_NEAR(InputOf(r, s.first), a, 1e-6 * std::max(1.0, std::fabs(a)));
                    continue;
                }
                EXPECT_EQ(r.Ws, NOT_COMPUTED);
                if (english)
                    calc.ConvertEnglishToSI(r);
                EXPECT_NEAR(r.Tdb, ref.Tdb, 1e-6);
                EXPECT_NEAR(r.W, ref.W, 1e-7 * ref.W);
                EXPECT_NEAR(r.Hm, ref.Hm, 1e-7 * std::max(1.0, std::fabs(ref.Hm)));
                EXPECT_NEAR(r.Vm, ref.Vm, 1e-7 * ref.Vm);
                EXPECT_NEAR(r.Twb, ref.Twb, 1e-6);
                EXPECT_NEAR(r.Tdp, ref.Tdp, 1e-6);
            }
        }
    }
}

// Above the boiling point a state whose vapour pressure would reach P cannot exist: code 4, the
// given input kept and what depends on the humidity missing. An h, s or v that no humidity at Tdb
// reaches (below dry air's), or a wet bulb below dry air's, is no state of that Tdb: code 2.
TEST(PairSolvers, AboveBoilingStatesThatCannotExist) {
    MoistAirCalculator calc;
    MoistAirProperties r;
    int code = 0;
    // At 150 °C, 1 atm, Ps is 4.76 bar: RH above P/Ps = 21.3 % would put the vapour above P.
    EXPECT_TRUE(calc.CalcTdbRHP(423.15, 30.0, kAtm, r, code, false));
    EXPECT_EQ(code, CALC_POINT_OUT_OF_RANGE);
    EXPECT_EQ(r.RH, 0.3);
    for (int i : {2, 3, 12, 20, 30, 35})
        EXPECT_EQ(r[i], NOT_COMPUTED) << i;
    EXPECT_NE(r.Va, NOT_COMPUTED);
    code = 0;
    EXPECT_TRUE(calc.CalcTdbRHP(423.15, 21.0, kAtm, r, code, false));
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(r.RH, 0.21, 1e-15);
    // A dew point at or above the boiling point.
    code = 0;
    EXPECT_TRUE(calc.CalcTdbTdpP(423.15, 373.15, kAtm, r, code, false));
    EXPECT_EQ(code, CALC_POINT_OUT_OF_RANGE);
    EXPECT_EQ(r.Tdp, 373.15);
    code = 0;
    EXPECT_TRUE(calc.CalcTdbTwbP(423.15, 380.0, kAtm, r, code, false));
    EXPECT_EQ(code, CALC_POINT_OUT_OF_RANGE);
    // Dry air at 150 °C has h ≈ 151.5 kJ/kg and a wet bulb near 42 °C.
    for (const SolverInfo* s :
         {FindSolver(Q::Tdb, Q::h), FindSolver(Q::Tdb, Q::s), FindSolver(Q::Tdb, Q::v)}) {
        MoistAirProperties dry;
        ASSERT_TRUE(calc.CalcTdbWP(423.15, 0.0, kAtm, dry, code, false));
        code = 0;
        EXPECT_FALSE(Solve(calc, *s, 423.15, InputOf(dry, s->second) * 0.9, kAtm, r, code, false)) << s->name;
        EXPECT_EQ(code, CALC_ARG2_OUT_OF_RANGE) << s->name;
        EXPECT_EQ(r, MoistAirProperties{});
    }
    code = 0;
    EXPECT_FALSE(calc.CalcTdbTwbP(423.15, 300.0, kAtm, r, code, false));
    EXPECT_EQ(code, CALC_ARG2_OUT_OF_RANGE);
}

// Saturated air fixed by a wet bulb or dew point with RH 100 % is at that temperature exactly.
TEST(PairSolvers, SaturationExactly) {
    MoistAirCalculator calc;
    MoistAirProperties r;
    int code = 0;
    ASSERT_TRUE(calc.CalcTwbRHP(290.0, 100, kAtm, r, code, false));
    EXPECT_EQ(r.Tdb, 290.0);
    EXPECT_EQ(r.RH, 1.0);
    ASSERT_TRUE(calc.CalcTdpRHP(250.0, 100, kAtm, r, code, false));
    EXPECT_EQ(r.Tdb, 250.0);
    EXPECT_EQ(r.Tdp, 250.0);
    ASSERT_TRUE(calc.CalcTdpRHP(280.0, 50, kAtm, r, code, false));
    EXPECT_EQ(r.RH, 0.5);
    EXPECT_EQ(r.Tdp, 280.0);
    EXPECT_GT(r.Tdb, 280.0);
}

} // namespace

// The range that fits: along the line the first input fixes, the second input takes values from
// lo to hi. Values inside give a state, values just outside give none.
TEST(PairSolvers, RangeAlongTheFirstInputsLineIsWhereTheSecondFits) {
    MoistAirCalculator calc;
    struct Case {
        Q q1;
        double x1;
        Q q2;
        double p;
    };
    const Case cases[] = {
        {Q::Twb, 293.15, Q::h, kAtm}, {Q::Tdb, 293.15, Q::h, kAtm}, {Q::W, 0.01, Q::v, kAtm},
        {Q::RH, 50.0, Q::Tdb, kAtm},  {Q::Tdp, 283.15, Q::h, 0.5},  {Q::Twb, 300.0, Q::RH, kAtm},
        {Q::Tdb, 423.15, Q::h, kAtm}, {Q::h, 60.0, Q::W, kAtm},     {Q::v, 0.9, Q::Tdb, kAtm}};
    for (const Case& c : cases) {
        const SolverInfo* s = FindSolver(c.q1, c.q2);
        ASSERT_NE(s, nullptr);
        SCOPED_TRACE(s->name);
        double lo = 0.0, hi = 0.0;
        ASSERT_TRUE(calc.RangeAlong(c.q1, c.x1, c.q2, c.p, lo, hi));
        ASSERT_LT(lo, hi);
        const double span = hi - lo;
        const auto solves = [&](double x2) {
            MoistAirProperties r;
            int code = 0;
            const bool first = s->first == c.q1;
            const bool ok = first ? (calc.*s->solve)(c.x1, x2, c.p, r, code, false)
                                  : (calc.*s->solve)(x2, c.x1, c.p, r, code, false);
            return ok && code == 0;
        };
        for (double f : {0.01, 0.5, 0.99})
            EXPECT_TRUE(solves(lo + f * span)) << lo + f * span << " in " << lo << " to " << hi;
        // Just outside (RH cannot go above 100 %, W not below 0).
        // (Above the boiling point the values per kg dry air grow without bound as the dry air
        // runs out: such a line's upper end is no bound to test.)
        if (!(c.q2 == Q::RH && hi >= 100.0) && hi < 1e9) {
            EXPECT_FALSE(solves(hi + 0.02 * span)) << hi + 0.02 * span;
        }
        if (!(lo - 0.02 * span < 0.0 && (c.q2 == Q::RH || c.q2 == Q::W))) {
            EXPECT_FALSE(solves(lo - 0.02 * span)) << lo - 0.02 * span;
        }
    }
}
