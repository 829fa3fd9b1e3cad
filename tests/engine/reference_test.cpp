// Comparison of the engine with an independent implementation of the same Hyland-Wexler
// formulation and the same inverse iterations (tests/tools/hw_reference.py, plain Python with the
// same IEEE doubles and libm). Two tables, both written by that script:
//
//   reference_functions.csv  formulation-level values: function, up to three arguments, value
//   reference_states.csv     whole solver calls: solver, English flag, three inputs, expected
//                            return value and result code, and the 35 properties
//
// Tolerances.
// * Sentinels, result codes, return values and the choice of branch are compared exactly: a
//   NOT_COMPUTED on one side only, or a 0 where the other side computed a value, is a fault.
// * A value of a direct formula (no root finder involved) agrees to a few units in the last place
//   when both sides evaluate the same expression; the order of a polynomial's terms (powers vs.
//   Horner) and of a product's factors moves only the last bits. kDirectRel = 1e-10 leaves room for
//   the worst cancellation in these sums (the liquid-water density fit loses about one digit) and
//   still catches any wrong coefficient, term or branch. Quantities that cancel to zero at a
//   reference state (enthalpies and entropies at 273.15 K / 273.16 K) are compared relative to the
//   magnitude of their terms (FunctionFloor, PropertyFloor) instead of their own value.
// * An iterated value (the enhancement factor, the molar volumes, a wet bulb, a dew point, a
//   relative humidity found from another input) is the root of its equation on both sides: the
//   reference solves each to the rounding of the double by plain bracketing, the engine by its
//   own faster steps. They must agree to the engine's accuracy goal: a temperature to 1e-9 K, a
//   relative humidity to 1e-12 of itself (plus 1e-14, where it nears zero). Properties computed
//   from a derived RH, Twb or Tdp inherit that tolerance times their sensitivity to it, by
//   central differences of the engine's own functions.
#include "engine/DryAir.h"
#include "engine/MoistAir.h"
#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirIterations.h"
#include "engine/MoistAirProperties.h"
#include "engine/SolverTable.h"
#include "engine/Substance.h"
#include "engine/WaterSubstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kDirectRel = 1e-10;
constexpr double kSafety = 1.0;
// Accuracy goals of the iterations: temperatures in K, relative humidity relative to itself.
constexpr double kTemperatureGoal = 1e-9;
constexpr double kRHGoal = 1e-12;
constexpr double kRHFloor = 1e-14;
// Rounding of an enthalpy evaluated by different operation orders, relative to its terms.
constexpr double kEnthalpyRounding = 1e-15;
constexpr int kMaxMessages = 100000;

using Row = std::vector<std::string>;

std::vector<Row> ReadCsv(const std::string& name) {
    std::vector<Row> rows;
    std::ifstream in(std::string(TAVREL_TEST_DATA) + "/" + name);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) {
            header = false;
            continue;
        }
        if (line.empty())
            continue;
        Row row;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ','))
            row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

// strtod reads the reference's repr() texts exactly, "nan", "inf" and "-inf" included.
double Num(const std::string& s) {
    return std::strtod(s.c_str(), nullptr);
}

std::string Show(double v) {
    std::ostringstream os;
    os.precision(17);
    os << v;
    return os.str();
}

// A value compared with a tolerance: same sentinel status, then |a − e| ≤ tol.
bool Agrees(double expected, double actual, double tol) {
    const bool ne = expected == NOT_COMPUTED;
    const bool na = actual == NOT_COMPUTED;
    if (ne || na)
        return ne == na;
    if (std::isnan(expected) || std::isnan(actual))
        return std::isnan(expected) && std::isnan(actual);
    if (expected == actual)
        return true;
    return std::fabs(actual - expected) <= tol;
}

// The closest agreement seen, as |a − e| / tolerance, printed at the end of each test so that the
// margin left by the tolerances is visible.
struct Margin {
    double worst = 0.0;
    double relWorst = 0.0;
    std::string where;
    std::string relWhere;
    void Note(double expected, double actual, double tol, const std::string& what) {
        if (expected == NOT_COMPUTED || actual == NOT_COMPUTED || !std::isfinite(expected) ||
            !std::isfinite(actual) || expected == actual)
            return;
        const double d = std::fabs(actual - expected);
        if (tol > 0.0 && d / tol > worst) {
            worst = d / tol;
            where = what;
        }
        if (d / std::fabs(expected) > relWorst) {
            relWorst = d / std::fabs(expected);
            relWhere = what;
        }
    }
    void Print(const char* test) const {
        if (where.empty() && relWhere.empty()) {
            std::cout << "[ margin   ] " << test << ": every compared value is bit-identical\n";
            return;
        }
        std::cout << "[ margin   ] " << test << ": largest |difference| / tolerance " << worst << " at "
                  << where << "; largest relative difference " << relWorst << " at " << relWhere << "\n";
    }
};

// Magnitude of the terms of a formulation value, for those that cancel to near zero.
double FunctionFloor(const std::string& name) {
    if (name.find("Enthalpy") != std::string::npos || name == "WaterAlpha")
        return 1000.0; // kJ/kg (terms of a few hundred to a few thousand)
    if (name.find("Entropy") != std::string::npos)
        return 10.0; // kJ/(kg·K)
    return 0.0;
}

// |dy/dx| by a central difference over [x − h, x + h] clipped to [lo, hi]; NaN when y is not
// computed at an end.
double Slope(const std::function<double(double)>& y, double x, double h, double lo, double hi) {
    double a = std::max(lo, x - h);
    double b = std::min(hi, x + h);
    if (!(b > a))
        return std::nan("");
    double ya = y(a);
    double yb = y(b);
    if (ya == NOT_COMPUTED || yb == NOT_COMPUTED || !std::isfinite(ya) || !std::isfinite(yb))
        return std::nan("");
    return std::fabs((yb - ya) / (b - a));
}

double RHGoal(double rh) {
    return kRHGoal * std::fabs(rh) + kRHFloor;
}

struct Sensitivities {
    MoistAir air;

    double DewPoint(double, double) const { return kTemperatureGoal; }
    static double WetBulb() { return kTemperatureGoal; }
    double DTwbDRH(double tdb, double rh, double p) {
        return Slope([&](double x) { return air.WetBulbFromRH(tdb, x, p); }, rh, 1e-3, 0.0, 1.0);
    }
    double DTdpDRH(double tdb, double rh, double p) {
        return Slope([&](double x) { return air.DewPointFromRH(tdb, x, p); }, rh, 1e-4, 1e-6, 1.0);
    }
    // RH from the wet bulb is only as well determined as the balance of adiabatic saturation
    // B(RH) = H(Tdb, RH) + (Ws(Twb) − W(Tdb, RH))·hc(Twb) − H(Twb, 1) lets it be: the rounding
    // of its enthalpies (a few units in the last place of |H|) over dB/dRH, which in cold air
    // is only Ws·(h_v − hc), a few thousandths of a kJ/kg per unit RH.
    double RHFromWetBulb(double tdb, double rh, double twb, double p) {
        if (twb == NOT_COMPUTED || rh == NOT_COMPUTED)
            return RHGoal(rh);
        const SaturatedState wb = iterations::EvaluateSaturatedState(air, twb, p);
        const auto balance = [&](double x) {
            return air.Enthalpy(tdb, x, p) + (wb.ws - air.HumidityRatio(tdb, x, p)) * wb.hc;
        };
        const double slope = Slope(balance, rh, 1e-3, 0.0, 1.0);
        const double terms = std::fabs(air.Enthalpy(tdb, rh, p)) + std::fabs(wb.h) + std::fabs(wb.ws * wb.hc);
        const double conditioning =
            slope > 0.0 && std::isfinite(slope) ? kEnthalpyRounding * terms / slope : 0.0;
        return RHGoal(rh) + conditioning;
    }
    double RHFromDewPoint(double, double rh, double, double) const { return RHGoal(rh); }
    double RHFromHumidityRatio(double, double rh, double) const { return RHGoal(rh); }
};

using Fn = std::function<double(double, double, double)>;

std::map<std::string, Fn> FunctionTable() {
    static Substance s;
    static WaterSubstance w;
    static DryAir d;
    static MoistAirCalculator calc;
    auto b = [](bool v) { return v ? 1.0 : 0.0; };
    std::map<std::string, Fn> f;
    f["IceSaturationPressure"] = [](double t, double, double) { return w.IceSaturationPressure(t); };
    f["WaterSaturationPressure"] = [](double t, double, double) { return w.WaterSaturationPressure(t); };
    f["WaterSaturationSlope"] = [](double t, double, double) { return w.WaterSaturationSlope(t); };
    f["SaturationPressure"] = [](double t, double, double) { return MoistAir().SaturationPressure(t); };
    f["InIceRange"] = [b](double t, double, double) { return b(w.InIceRange(t)); };
    f["InWaterRange"] = [b](double t, double, double) { return b(w.InWaterRange(t)); };
    f["Baa"] = [](double t, double, double) { return s.Baa(t); };
    f["Caaa"] = [](double t, double, double) { return s.Caaa(t); };
    f["Baw"] = [](double t, double, double) { return s.Baw(t); };
    f["Caaw"] = [](double t, double, double) { return s.Caaw(t); };
    f["Caww"] = [](double t, double, double) { return s.Caww(t); };
    f["Bww"] = [](double t, double, double) { return s.Bww(t); };
    f["Cwww"] = [](double t, double, double) { return s.Cwww(t); };
    f["BaaDT"] = [](double t, double, double) { return s.BaaDT(t); };
    f["CaaaDT"] = [](double t, double, double) { return s.CaaaDT(t); };
    f["BawDT"] = [](double t, double, double) { return s.BawDT(t); };
    f["CaawDT"] = [](double t, double, double) { return s.CaawDT(t); };
    f["CawwDT"] = [](double t, double, double) { return s.CawwDT(t); };
    f["BwwDT"] = [](double t, double, double) { return s.BwwDT(t); };
    f["CwwwDT"] = [](double t, double, double) { return s.CwwwDT(t); };
    f["BPrime"] = [](double t, double, double) { return s.BPrime(t); };
    f["CPrime"] = [](double t, double, double) { return s.CPrime(t); };
    f["BPrimeDT"] = [](double t, double, double) { return s.BPrimeDT(t); };
    f["CPrimeDT"] = [](double t, double, double) { return s.CPrimeDT(t); };
    f["WaterMolarVolume"] = [](double t, double, double) { return s.WaterMolarVolume(t); };
    f["IceMolarVolume"] = [](double t, double, double) { return s.IceMolarVolume(t); };
    f["WaterCompressibility"] = [](double t, double, double) { return s.WaterCompressibility(t); };
    f["IceCompressibility"] = [](double t, double, double) { return s.IceCompressibility(t); };
    f["HenryO2"] = [](double t, double, double) { return s.HenryO2(t); };
    f["HenryN2"] = [](double t, double, double) { return s.HenryN2(t); };
    f["HenryConstant"] = [](double t, double, double) { return s.HenryConstant(t); };
    f["IceVolume"] = [](double t, double, double) { return w.IceVolume(t); };
    f["IceEnthalpy"] = [](double t, double, double) { return w.IceEnthalpy(t); };
    f["IceEntropy"] = [](double t, double, double) { return w.IceEntropy(t); };
    f["WaterVolume"] = [](double t, double, double) { return w.WaterVolume(t); };
    f["WaterAlpha"] = [](double t, double, double) { return w.WaterAlpha(t); };
    f["WaterEnthalpy"] = [](double t, double, double) { return w.WaterEnthalpy(t); };
    f["WaterEntropy"] = [](double t, double, double) { return w.WaterEntropy(t); };
    f["VaporVolume"] = [](double t, double, double) { return w.VaporVolume(t); };
    f["VaporEnthalpy"] = [](double t, double, double) { return w.VaporEnthalpy(t); };
    f["VaporEntropy"] = [](double t, double, double) { return w.VaporEntropy(t); };
    f["EnhancementFactor"] = [](double t, double p, double) { return s.EnhancementFactor(t, p); };
    f["DryAirVolume"] = [](double t, double p, double) { return d.Volume(t, p); };
    f["DryAirEnthalpy"] = [](double t, double p, double) { return d.Enthalpy(t, d.Volume(t, p)); };
    f["DryAirEntropy"] = [](double t, double p, double) { return d.Entropy(t, p, d.Volume(t, p)); };
    f["IsPointInRange"] = [b](double t, double p, double) { return b(calc.IsPointInRange(t, p)); };
    f["HumidityRatio"] = [](double t, double rh, double p) { return MoistAir().HumidityRatio(t, rh, p); };
    f["MolarVolume"] = [](double t, double rh, double p) { return MoistAir().MolarVolume(t, rh, p); };
    f["MoistAirVolume"] = [](double t, double rh, double p) { return MoistAir().Volume(t, rh, p); };
    f["MoistAirEnthalpy"] = [](double t, double rh, double p) { return MoistAir().Enthalpy(t, rh, p); };
    f["MoistAirEntropy"] = [](double t, double rh, double p) { return MoistAir().Entropy(t, rh, p); };
    f["DewPointFromRH"] = [](double t, double rh, double p) { return MoistAir().DewPointFromRH(t, rh, p); };
    f["WetBulbFromRH"] = [](double t, double rh, double p) { return MoistAir().WetBulbFromRH(t, rh, p); };
    f["RHFromWetBulb"] = [](double t, double x, double p) { return MoistAir().RHFromWetBulb(t, x, p); };
    f["RHFromDewPoint"] = [](double t, double x, double p) { return MoistAir().RHFromDewPoint(t, x, p); };
    f["RHFromHumidityRatio"] = [](double t, double x, double p) {
        return MoistAir().RHFromHumidityRatio(t, x, p);
    };
    f["ConvertSIToEnglish"] = [](double index, double v, double) {
        MoistAirProperties r;
        r[static_cast<int>(index)] = v;
        return calc.ConvertSIToEnglish(r)[static_cast<int>(index)];
    };
    f["ConvertEnglishToSI"] = [](double index, double v, double) {
        MoistAirProperties r;
        r[static_cast<int>(index)] = v;
        return calc.ConvertEnglishToSI(r)[static_cast<int>(index)];
    };
    return f;
}

// Close to the boiling point almost no dry air is left: the humidity ratio and the properties per
// kilogram of dry air divide by xa = 1 − RH·f·ps/p, which loses as many digits as xa is small, so
// last-bit differences of f or ps are amplified by 1/xa.
double MixtureAmplification(const std::string& name, double t, double rh, double p) {
    if (name != "HumidityRatio" && name != "MolarVolume" && name.rfind("MoistAir", 0) != 0)
        return 1.0;
    MoistAir air;
    air.SetSaturationFractions(t, p);
    const double xa = 1.0 - rh * air.xw;
    return xa > 0.0 && xa < 1.0 ? 1.0 / xa : 1.0;
}

// Tolerance of an iteration's result at function level (see the header comment).
double IterationTolerance(const std::string& name, double a, double b, double p, double expected) {
    Sensitivities sens;
    if (expected == NOT_COMPUTED)
        return 0.0;
    if (name == "DewPointFromRH")
        return kSafety * sens.DewPoint(expected, p);
    if (name == "WetBulbFromRH")
        return kSafety * Sensitivities::WetBulb();
    if (name == "RHFromWetBulb")
        return kSafety * sens.RHFromWetBulb(a, expected, b, p);
    if (name == "RHFromDewPoint")
        return kSafety * sens.RHFromDewPoint(a, expected, b, p);
    if (name == "RHFromHumidityRatio")
        return kSafety * sens.RHFromHumidityRatio(a, expected, p);
    return -1.0; // not an iteration
}

} // namespace

TEST(ReferenceImplementation, FormulationValuesAgree) {
    const auto rows = ReadCsv("reference_functions.csv");
    ASSERT_GT(rows.size(), 1000u) << "reference_functions.csv missing or truncated";
    const auto table = FunctionTable();
    int failures = 0;
    Margin margin;
    for (const Row& row : rows) {
        ASSERT_EQ(row.size(), 5u);
        const std::string& name = row[0];
        auto it = table.find(name);
        ASSERT_NE(it, table.end()) << "unknown function " << name;
        const double a = Num(row[1]), b = Num(row[2]), c = Num(row[3]), expected = Num(row[4]);
        // The three-argument moist-air functions take (T, RH or second input, P).
        const double actual = it->second(a, b, c);
        double tol = IterationTolerance(name, a, b, c, expected);
        if (tol < 0.0)
            tol = kDirectRel * std::max(std::fabs(expected), FunctionFloor(name)) *
                  MixtureAmplification(name, a, b, c);
        margin.Note(expected, actual, tol, name + "(" + row[1] + ", " + row[2] + ", " + row[3] + ")");
        if (!Agrees(expected, actual, tol)) {
            if (++failures <= kMaxMessages)
                ADD_FAILURE() << name << "(" << row[1] << ", " << row[2] << ", " << row[3] << "): expected "
                              << Show(expected) << ", engine " << Show(actual) << ", tolerance " << Show(tol);
        }
    }
    margin.Print("formulations");
    EXPECT_EQ(failures, 0) << failures << " of " << rows.size() << " formulation values disagree";
}

namespace {

enum class Solver { RHP, TwbP, TdpP, WP };

Solver SolverByName(const std::string& n) {
    if (n == "TdbRHP")
        return Solver::RHP;
    if (n == "TdbTwbP")
        return Solver::TwbP;
    if (n == "TdbTdpP")
        return Solver::TdpP;
    return Solver::WP;
}

// The four in the order of their entries in the solver table.
bool RunSolver(MoistAirCalculator& calc, Solver s, double a, double b, double p, MoistAirProperties& r,
               int& code, bool english) {
    return (calc.*SolverOfEntry(static_cast<int>(s) + 1)->solve)(a, b, p, r, code, english);
}

// Magnitude of the terms of a record property (1-based index), for values that cancel to zero.
double PropertyFloor(int index) {
    if (index >= 26 && index <= 30)
        return 1000.0; // enthalpies, kJ/kg
    if (index >= 31)
        return 10.0; // entropies, kJ/(kg·K)
    return 0.0;
}

bool IsHumidityDependent(int index) {
    return (index >= 8 && index <= 14) || index == 20 || index == 25 || index == 30 || index == 35;
}

// Per-property tolerance of one SI record e from solver s (see the header comment).
std::array<double, kPropertyCount + 1> RecordTolerances(Solver s, const MoistAirProperties& e) {
    std::array<double, kPropertyCount + 1> tol{};
    if (IsNotApplicable(e, 13)) {
        // Above saturation the reference finds its unknowns by bisection to the last bit and the
        // engine by Ridders' method to a nanokelvin and a 1e-16 mole fraction: the wet bulb and the
        // dew point agree to 1e-7 K, their saturation pressures to 1e-7 of themselves, the rest to
        // 1e-9 (a humidity ratio near P/Ps loses digits as 1/Xa).
        const double amp = e.Xa > 0.0 ? 1.0 / e.Xa : 1.0;
        for (int i = 1; i <= kPropertyCount; ++i)
            tol[i] = 1e-9 * amp * std::max(std::fabs(e[i]), PropertyFloor(i));
        tol[2] = tol[3] = 1e-7;
        tol[6] = 1e-7 * std::fabs(e.Pwb);
        tol[7] = 1e-7 * std::fabs(e.Pdp);
        return tol;
    }
    // Near boiling the composition and the properties per kilogram of dry air lose digits as the
    // dry-air fraction (of the state, or of saturated air for Ws) goes to zero; see
    // MixtureAmplification.
    double amp = 1.0;
    if (e.Xa != NOT_COMPUTED && e.Xa > 0.0)
        amp = std::max(amp, 1.0 / e.Xa);
    if (e.Ws != NOT_COMPUTED && e.Ws > 0.0)
        amp = std::max(amp, (0.62198 + e.Ws) / 0.62198);
    for (int i = 1; i <= kPropertyCount; ++i)
        tol[i] =
            kDirectRel * std::max(std::fabs(e[i]), PropertyFloor(i)) * (IsHumidityDependent(i) ? amp : 1.0);
    const double tdb = e.Tdb, p = e.P, rh = e.RH;
    if (rh == NOT_COMPUTED)
        return tol;
    Sensitivities sens;
    double dRH = 0.0, dTwb = 0.0, dTdp = 0.0;
    switch (s) {
    case Solver::RHP:
        break;
    case Solver::TwbP:
        dRH = sens.RHFromWetBulb(tdb, rh, e.Twb, p);
        break;
    case Solver::TdpP:
        dRH = e.Tdp == NOT_COMPUTED ? 0.0 : sens.RHFromDewPoint(tdb, rh, e.Tdp, p);
        break;
    case Solver::WP:
        dRH = sens.RHFromHumidityRatio(tdb, rh, p);
        break;
    }
    if (s != Solver::TwbP && e.Twb != NOT_COMPUTED) {
        double slope = sens.DTwbDRH(tdb, rh, p);
        dTwb = Sensitivities::WetBulb() + (std::isfinite(slope) ? slope * dRH : 0.0);
    }
    if (s != Solver::TdpP && e.Tdp != NOT_COMPUTED) {
        double slope = sens.DTdpDRH(tdb, rh, p);
        dTdp = sens.DewPoint(e.Tdp, p) + (std::isfinite(slope) ? slope * dRH : 0.0);
    }
    tol[2] += kSafety * dTwb;
    tol[3] += kSafety * dTdp;
    tol[15] += kSafety * dRH;
    MoistAir air;
    auto dPs = [&](double t) {
        double slope =
            Slope([&](double x) { return air.SaturationPressure(x) * 0.000001; }, t, 1e-3, 173.15, 473.15);
        return std::isfinite(slope) ? slope : 0.0;
    };
    if (e.Twb != NOT_COMPUTED)
        tol[6] += kSafety * dPs(e.Twb) * dTwb;
    if (e.Tdp != NOT_COMPUTED)
        tol[7] += kSafety * dPs(e.Tdp) * dTdp;
    if (dRH > 0.0 && e.Xw != NOT_COMPUTED) {
        // Sensitivity of the humidity-dependent properties to RH, from the engine's mixture
        // evaluation at RH ± h.
        MoistAirCalculator calc;
        const double h = 1e-4;
        const double lo = std::max(0.0, rh - h), hi = std::min(1.0, rh + h);
        auto eval = [&](double x) {
            MoistAirProperties r;
            r.Tdb = tdb;
            r.P = p;
            r.RH = x;
            r.Twb = NOT_COMPUTED;
            r.Tdp = NOT_COMPUTED;
            calc.EvaluateMixture(r, false);
            return r;
        };
        const MoistAirProperties rl = eval(lo), rh2 = eval(hi);
        for (int i = 1; i <= kPropertyCount; ++i) {
            if (!IsHumidityDependent(i) || rl[i] == NOT_COMPUTED || rh2[i] == NOT_COMPUTED)
                continue;
            tol[i] += kSafety * std::fabs((rh2[i] - rl[i]) / (hi - lo)) * dRH;
        }
    }
    return tol;
}

} // namespace

TEST(ReferenceImplementation, SolverRecordsAgree) {
    const auto rows = ReadCsv("reference_states.csv");
    ASSERT_GT(rows.size(), 300u) << "reference_states.csv missing or truncated";
    MoistAirCalculator calc;
    int failures = 0;
    Margin margin;
    for (const Row& row : rows) {
        ASSERT_EQ(row.size(), 7u + kPropertyCount);
        const Solver solver = SolverByName(row[0]);
        const bool english = row[1] == "1";
        const double a = Num(row[2]), b = Num(row[3]), p = Num(row[4]);
        const bool expectedOk = row[5] == "1";
        const int expectedCode = std::atoi(row[6].c_str());
        MoistAirProperties expected;
        for (int i = 1; i <= kPropertyCount; ++i)
            expected[i] = Num(row[6 + static_cast<std::size_t>(i)]);

        MoistAirProperties actual;
        actual.Fill(12345.0); // the solver must zero-fill
        int code = 0;
        const bool ok = RunSolver(calc, solver, a, b, p, actual, code, english);

        std::ostringstream where;
        where << row[0] << (english ? " (English)" : "") << "(" << row[2] << ", " << row[3] << ", " << row[4]
              << ")";
        if (ok != expectedOk || code != expectedCode) {
            if (++failures <= kMaxMessages)
                ADD_FAILURE() << where.str() << ": returned " << ok << " with code " << code << ", expected "
                              << expectedOk << " with code " << expectedCode;
            continue;
        }
        // Compare in SI: English records are converted back by the engine on both sides, which
        // keeps any difference of the SI → English factors.
        MoistAirProperties e = expected, r = actual;
        if (english) {
            calc.ConvertEnglishToSI(e);
            calc.ConvertEnglishToSI(r);
        }
        const auto tol = ok ? RecordTolerances(solver, e) : std::array<double, kPropertyCount + 1>{};
        for (int i = 1; i <= kPropertyCount; ++i) {
            const bool agree = ok ? Agrees(e[i], r[i], tol[i]) : actual[i] == 0.0;
            if (ok)
                margin.Note(e[i], r[i], tol[i],
                            where.str() + " " + kProperties[static_cast<std::size_t>(i - 1)].symbol);
            if (!agree && ++failures <= kMaxMessages)
                ADD_FAILURE() << where.str() << " " << kProperties[static_cast<std::size_t>(i - 1)].symbol
                              << ": expected " << Show(expected[i]) << ", engine " << Show(actual[i])
                              << (english ? " (English units)" : "") << ", tolerance (SI) " << Show(tol[i]);
        }
    }
    margin.Print("solvers");
    EXPECT_EQ(failures, 0) << failures << " disagreements over " << rows.size() << " solver calls";
}
