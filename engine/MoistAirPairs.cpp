// The solvers of the pairs beyond (Tdb, RH | Twb | Tdp | W): any two of Tdb, Twb, Tdp, RH, W, h, s
// and v with P. Each reduces its pair to one dry-bulb temperature and relative humidity and then
// completes the record as CalcTdbRHP does.
//
// The reduction walks along the line of states that the first input fixes (or, where that is
// cheaper or better conditioned, the second) and finds where the other input is met:
// - constant Tdb: the parameter is RH, 0…1;
// - constant RH: the parameter is Tdb, 173.15 K to the top of the domain;
// - constant W (also for a dew point, W = Ws(Tdp)): Tdb from the dew point up; RH follows from W
//   in closed form, the inverse of MoistAir::HumidityRatio;
// - constant h, s or v: Tdb from the saturated end (or 173.15 K) to the dry end (or the top);
//   RH at each Tdb by an inner root search over 0…1.
// A wet bulb is met where the adiabatic-saturation balance of the wet-bulb iteration holds:
// H(Tdb, RH) + (Ws(Twb) − W)·hc(Twb) = H(Twb, 1), with W the state's humidity ratio.
//
// h, v and s grow with Tdb at fixed RH or W and with RH at fixed Tdb; the wet-bulb balance grows
// with Tdb along constant RH or W. Where the other input is monotonic along the line the whole
// line is one bracket; where it need not be (s along constant h or v, the wet bulb along constant
// s or v) the line is scanned in equal parts from its low-temperature end and the first crossing
// is taken: of two states with the same pair, the one with the lower dry-bulb temperature.
//
// The top of the domain is the highest Tdb at which saturated air can still be evaluated at P:
// 473.15 K, or just below the boiling point, where the enhancement factor gives out.

#include "engine/HylandWexlerCoefficients.h"
#include "engine/MoistAirCalculator.h"
#include "engine/MoistAirIterations.h"
#include "engine/RiddersRoot.h"
#include "engine/SolverTable.h"
#include "engine/SuperheatedAir.h"
#include "engine/UnitConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Root-finder tolerances (on the bracket width and on the scaled residual alike): a line in Tdb
// is solved to a nanokelvin, the relative humidity at one Tdb to 1e-13.
constexpr double kTdbTolerance = 1e-9;    // K
constexpr double kRHTolerance = 1e-13;    // fraction
constexpr double kTopResolution = 1e-9;   // K, how closely the top of the domain is found
constexpr double kEndSlack = 1e-7;        // scaled residual at a line's end that still counts as met
constexpr double kSaturationSlack = 1e-9; // relative humidity above 1 from rounding at saturation
// An enthalpy within this of an end of a wet-bulb line lies on that end: the wet bulb of a state
// is itself only found to about a millionth of a kelvin, kJ/kg.
constexpr double kWetBulbEnergySlack = 1e-4;
// Parts of a line scanned for the first crossing where the other input need not be monotonic
// and the line's ends do not bracket it.
constexpr int kScanParts = 6;
constexpr int kFineScanParts = 32;

bool Usable(double v) {
    return v != NOT_COMPUTED && std::isfinite(v);
}

double PropertyOf(const iterations::MixtureProperties& m, InputQuantity q) {
    switch (q) {
    case InputQuantity::h:
        return m.enthalpy;
    case InputQuantity::s:
        return m.entropy;
    default:
        return m.volume;
    }
}

// Residual scale per quantity, so that a scaled residual of 1e-9 is well below what the state
// needs (dh/dTdb is about 1 kJ/(kg·K), ds/dTdb and dv/dTdb a few thousandths). A volume above
// 1 m³/kg (up to 1e5 at the lowest pressures, where it grows as 1/P) is taken relative to itself,
// so that its rounding stays within the residual's slack.
double PropertyScale(InputQuantity q, double x) {
    if (q == InputQuantity::h)
        return 1.0;
    if (q == InputQuantity::v && std::fabs(x) > 1.0 && std::isfinite(x))
        return 1000.0 / std::fabs(x);
    return 1000.0;
}

/// The input's own range, before the pressure is known. h, s and v only need to be numbers: what
/// they can reach depends on P and is tested with it.
bool InOwnRange(InputQuantity q, double x) {
    switch (q) {
    case InputQuantity::Tdb:
    case InputQuantity::Twb:
    case InputQuantity::Tdp:
        return IsTemperatureInRange(x);
    case InputQuantity::RH:
        return IsPercentInRange(x);
    case InputQuantity::W:
        return IsFractionInRange(x);
    case InputQuantity::P:
        return IsPressureInRange(x);
    default:
        return std::isfinite(x);
    }
}

// ---- Lines of states and their residuals --------------------------------------------------

enum class LineKind { FixedTdb, FixedRH, FixedW, FixedProperty };

/// A line of states at P with its parameter range [lo, hi]: RH for FixedTdb, Tdb otherwise.
struct Line {
    LineKind kind;
    double value;       // Tdb (K), RH (fraction), W (kg/kg) or the h, s or v held fixed
    InputQuantity held; // FixedProperty: which of h, s, v
    double lo, hi;      // parameter range
    double tolerance;   // of the root finder along the line
};

/// What is met along a line: a quantity of the state equal to a value, or a wet bulb.
struct Target {
    InputQuantity q; // RH (fraction), W, h, s, v, or Twb
    double value;
    double scale;
    SaturatedState wetBulb{};    // Twb: saturated air at the wet bulb
    double endSlack = kEndSlack; // scaled residual at a line's end that still counts as met
};

class Search {
public:
    /// top: the highest temperature at which saturated air exists at P (HighestTdb). Above it a
    /// state's RH is its vapour pressure over Ps, xw = RH·Ps/P (SuperheatedAir.h).
    Search(MoistAir& air, double pMPa, double top) : m_air(air), m_p(pMPa), m_top(top) {}

    double P() const { return m_p; }
    double Top() const { return m_top; }
    MoistAir& Air() { return m_air; }
    /// Set when a root search bracketed a crossing and did not converge on it.
    bool NotConverged() const { return m_notConverged; }
    /// True at a Tdb where saturated air cannot exist at P.
    bool Above(double tdb) const { return tdb > m_top; }
    /// Vapour mole fraction of the relative humidity rh at a Tdb above the top: rh·Ps/P.
    double FractionAbove(double tdb, double rh) const {
        return rh * m_air.SaturationPressure(tdb) / (1e6 * m_p);
    }

    /// Volume, enthalpy and entropy at (Tdb, RH); the last one is kept, since a root search on
    /// RH at one Tdb ends on the state the line then evaluates again.
    const iterations::MixtureProperties& Mixture(double tdb, double rh) {
        if (!(tdb == m_mixTdb && rh == m_mixRH)) {
            m_mix = Above(tdb) ? superheated::MixtureAtFraction(m_air, tdb, FractionAbove(tdb, rh), m_p)
                               : iterations::MixtureAt(m_air, tdb, rh, m_p);
            m_mixTdb = tdb;
            m_mixRH = rh;
        }
        return m_mix;
    }

    /// Humidity ratio at (Tdb, RH): MoistAir::HumidityRatio, or above the top from xw = RH·Ps/P.
    double HumidityRatio(double tdb, double rh) const {
        if (Above(tdb))
            return superheated::HumidityRatioOfMoleFraction(FractionAbove(tdb, rh));
        return m_air.HumidityRatio(tdb, rh, m_p);
    }

    /// The largest RH of a state at a Tdb above the top: its vapour pressure stays below P and
    /// at most Ps.
    double LargestRHAbove(double tdb) const {
        const double ps = m_air.SaturationPressure(tdb);
        return std::min(1.0, superheated::kLargestMoleFraction * (1e6 * m_p) / ps);
    }

    /// RH of the humidity ratio w at Tdb: the inverse of MoistAir::HumidityRatio, whose vapour
    /// mole fraction x = RH·f·ps/p gives W = 0.62198·x/(1 − x). NaN where f or ps is missing.
    double RHOfHumidityRatio(double tdb, double w) {
        if (Above(tdb))
            return superheated::MoleFractionOfHumidityRatio(w) * (1e6 * m_p) / m_air.SaturationPressure(tdb);
        double ps = m_air.SaturationPressure(tdb);
        const double f = m_air.EnhancementFactor(tdb, m_p);
        if (!Usable(ps) || !Usable(f))
            return kNaN;
        const double p = 1e6 * m_p;
        if (std::fabs(p - ps) < 0.001) // as HumidityRatio takes it
            ps = p;
        const double x = w / (hw::kHumidityRatioFactor + w);
        return x * p / (f * ps);
    }

    /// The state at parameter u of the line; false where the line has none.
    bool StateOn(const Line& line, double u, double& tdb, double& rh);
    /// The residual of the target at (Tdb, RH); NaN where it cannot be evaluated.
    double Residual(const Target& t, double tdb, double rh);
    /// The parameter where the target is met: the first crossing from the line's low end, over
    /// `parts` equal parts. False when the line does not meet the target (or cannot be evaluated).
    bool Solve(const Line& line, const Target& t, int parts, double& u);

private:
    bool SolvePart(const Line& line, const Target& t, int parts, double& u);

    bool SolveBelowTop(const Line& line, const Target& t, int parts, double& u);

    MoistAir& m_air;
    double m_p;
    double m_top;
    bool m_notConverged = false;
    double m_mixTdb = kNaN;
    double m_mixRH = kNaN;
    iterations::MixtureProperties m_mix{NOT_COMPUTED, NOT_COMPUTED, NOT_COMPUTED};
};

bool Search::StateOn(const Line& line, double u, double& tdb, double& rh) {
    switch (line.kind) {
    case LineKind::FixedTdb:
        tdb = line.value;
        rh = u;
        return true;
    case LineKind::FixedRH:
        tdb = u;
        rh = line.value;
        return !Above(u) || rh <= LargestRHAbove(u);
    case LineKind::FixedW:
        tdb = u;
        rh = RHOfHumidityRatio(u, line.value);
        // At the dew point itself the closed form can come out a rounding above 1.
        if (rh > 1.0 && rh <= 1.0 + kSaturationSlack)
            rh = 1.0;
        return rh >= 0.0 && rh <= 1.0;
    case LineKind::FixedProperty: {
        tdb = u;
        if (Above(u)) {
            // h, s and v grow without bound as the dry air runs out: searched in ln W.
            const double scale = 1.0 / std::max(1.0, std::fabs(line.value));
            auto residual = [&](double x) {
                const double y = PropertyOf(superheated::MixtureAtFraction(m_air, u, x, m_p), line.held);
                return Usable(y) ? (y - line.value) * scale : kNaN;
            };
            const double ps = m_air.SaturationPressure(u);
            // The dry end of the line lies on dry air to the tolerance of the search along it.
            const double x = superheated::MoleFractionWhere(
                residual, std::min(superheated::kLargestMoleFraction, ps / (1e6 * m_p)), 1e-10);
            rh = x * (1e6 * m_p) / ps;
            return std::isfinite(rh) && rh >= 0.0 && rh <= 1.0;
        }
        const Line atTdb{LineKind::FixedTdb, u, line.held, 0.0, 1.0, kRHTolerance};
        const Target t{line.held, line.value, PropertyScale(line.held, line.value)};
        return Solve(atTdb, t, 1, rh);
    }
    }
    return false;
}

double Search::Residual(const Target& t, double tdb, double rh) {
    switch (t.q) {
    case InputQuantity::RH:
        return (rh - t.value) * t.scale;
    case InputQuantity::W: {
        const double w = HumidityRatio(tdb, rh);
        return Usable(w) ? (w - t.value) * t.scale : kNaN;
    }
    case InputQuantity::Twb: {
        const double h = Mixture(tdb, rh).enthalpy;
        const double w = HumidityRatio(tdb, rh);
        if (!Usable(h) || !Usable(w))
            return kNaN;
        return (h + (t.wetBulb.ws - w) * t.wetBulb.hc - t.wetBulb.h) * t.scale;
    }
    default: {
        const double x = PropertyOf(Mixture(tdb, rh), t.q);
        return Usable(x) ? (x - t.value) * t.scale : kNaN;
    }
    }
}

bool Search::Solve(const Line& line, const Target& t, int parts, double& u) {
    if (!(line.lo <= line.hi))
        return false;
    // Where saturated air ends the meaning of RH changes (from xw over that of saturated air to
    // the vapour pressure over Ps) and W at RH 1 steps from unbounded to finite: the states up to
    // the top are searched first, then those above.
    if (line.kind != LineKind::FixedTdb && line.lo <= m_top && line.hi > m_top) {
        Line lower = line;
        lower.hi = m_top;
        Line upper = line;
        upper.lo = std::nextafter(m_top, 1e300);
        return SolveBelowTop(lower, t, parts, u) || SolveBelowTop(upper, t, parts, u);
    }
    return SolveBelowTop(line, t, parts, u);
}

bool Search::SolveBelowTop(const Line& line, const Target& t, int parts, double& u) {
    // The enhancement factor takes ice below 273.15 K and liquid water from there, and steps
    // there (by about 0.4 % at 5 MPa): a state just below 0 °C can share its pair with one at or
    // just above. The part from 0 °C up is searched first.
    if (line.kind != LineKind::FixedTdb && line.lo < units::kZeroCelsiusK && line.hi > units::kZeroCelsiusK) {
        Line upper = line;
        upper.lo = units::kZeroCelsiusK;
        Line lower = line;
        lower.hi = std::nextafter(units::kZeroCelsiusK, 0.0);
        return SolvePart(upper, t, parts, u) || SolvePart(lower, t, parts, u);
    }
    return SolvePart(line, t, parts, u);
}

bool Search::SolvePart(const Line& line, const Target& t, int parts, double& u) {
    auto f = [&](double x) {
        double tdb = 0.0;
        double rh = 0.0;
        if (!StateOn(line, x, tdb, rh))
            return kNaN;
        return Residual(t, tdb, rh);
    };
    double a = line.lo;
    double fa = f(a);
    if (!std::isfinite(fa))
        return false;
    const double fLow = fa;
    double fHigh = kNaN;
    for (int k = 1; k <= parts; ++k) {
        const double b = k == parts ? line.hi : line.lo + (line.hi - line.lo) * k / parts;
        const double fb = f(b);
        if (!std::isfinite(fb))
            return false;
        fHigh = fb;
        if (fa == 0.0) {
            u = a;
            return true;
        }
        if ((fa < 0.0) != (fb < 0.0)) {
            RootStatus status = RootStatus::Converged;
            const double root = fb == 0.0 ? b : RiddersRoot(f, a, b, fa, fb, line.tolerance, status);
            if (!(root >= a && root <= b)) {
                // A root within rounding of an end of the bracket can leave the root finder no
                // sign change to keep: the end that meets the target within the slack is it.
                if (std::fabs(fa) <= t.endSlack || std::fabs(fb) <= t.endSlack) {
                    u = std::fabs(fa) <= std::fabs(fb) ? a : b;
                    return true;
                }
                // A crossing is bracketed: the state exists, the search failed to reach it.
                if (status != RootStatus::NotEvaluable)
                    m_notConverged = true;
                return false;
            }
            u = root;
            return true;
        }
        a = b;
        fa = fb;
    }
    // No crossing: an end of the line that misses the target by no more than rounding meets it.
    if (std::fabs(fLow) <= t.endSlack) {
        u = line.lo;
        return true;
    }
    if (std::fabs(fHigh) <= t.endSlack) {
        u = line.hi;
        return true;
    }
    return false;
}

/// Dry or saturated air given in other units (or through a printed value) can land a rounding
/// beyond its end of a line: within that, x counts as the end.
void ClampToEnds(double& x, double lo, double hi, double scale) {
    const double slack = kEndSlack / scale + 1e-12 * std::max(std::fabs(lo), std::fabs(hi));
    if (x < lo && lo - x <= slack)
        x = lo;
    if (x > hi && x - hi <= slack)
        x = hi;
}

/// A state (Tdb, RH) reached by the search, or which input has none (1 or 2).
struct Reduction {
    double tdb = kNaN;
    double rh = kNaN;
    int code = 0;
};

Reduction Found(double tdb, double rh) {
    Reduction r;
    r.tdb = tdb;
    r.rh = rh;
    return r;
}
Reduction NoState(int code) {
    Reduction r;
    r.code = code;
    return r;
}

/// The line of constant h, s or v (value x, SI) at P between its ends in the domain; false when
/// no state of the domain has x.
bool PropertyLine(Search& s, InputQuantity q, double x, double top, Line& line) {
    const double scale = PropertyScale(q, x);
    const double dryLow = PropertyOf(s.Mixture(hw::kLowestTemperature, 0.0), q);
    const double saturatedLow = PropertyOf(s.Mixture(hw::kLowestTemperature, 1.0), q);
    // Dry air reaches 473.15 K at any pressure; saturated air only the top.
    const double dryTop = PropertyOf(s.Mixture(hw::kHighestTemperature, 0.0), q);
    const double saturatedTop = PropertyOf(s.Mixture(top, 1.0), q);
    if (!Usable(dryLow) || !Usable(saturatedLow) || !Usable(dryTop) || !Usable(saturatedTop))
        return false;
    ClampToEnds(x, dryLow, saturatedTop, scale);
    if (!(x >= dryLow && x <= saturatedTop))
        return false;
    const Target t{q, x, scale};
    double lo = hw::kLowestTemperature;
    if (saturatedLow < x &&
        !s.Solve(Line{LineKind::FixedRH, 1.0, q, hw::kLowestTemperature, top, kTdbTolerance}, t, 1, lo))
        return false;
    double hi = hw::kHighestTemperature;
    if (dryTop > x && !s.Solve(Line{LineKind::FixedRH, 0.0, q, hw::kLowestTemperature,
                                    hw::kHighestTemperature, kTdbTolerance},
                               t, 1, hi))
        return false;
    line = Line{LineKind::FixedProperty, x, q, lo, hi, kTdbTolerance};
    return true;
}

/// Dew point of the humidity ratio w (K) within the domain, or 173.15 K when it lies below.
bool DewPointOf(Search& s, double w, double top, double& tdp) {
    const double wsLow = s.Air().HumidityRatio(hw::kLowestTemperature, 1.0, s.P());
    if (!Usable(wsLow))
        return false;
    if (w <= wsLow) {
        tdp = hw::kLowestTemperature;
        return true;
    }
    const Target t{InputQuantity::W, w, 1000.0 / w};
    return s.Solve(Line{LineKind::FixedRH, 1.0, InputQuantity::W, hw::kLowestTemperature, top, kTdbTolerance},
                   t, 1, tdp);
}

/// The other input met along the line: a state, or code 2.
/// With scan set the other input need not be monotonic along the line: a line whose ends do
/// not bracket it is scanned in kScanParts, then in kFineScanParts equal parts, for the first
/// crossing (two crossings close together, around a maximum, need the finer scan).
Reduction Meet(Search& s, const Line& line, const Target& t, bool scan) {
    double u = 0.0;
    const bool found = s.Solve(line, t, 1, u) ||
                       (scan && (s.Solve(line, t, kScanParts, u) || s.Solve(line, t, kFineScanParts, u)));
    if (!found)
        return NoState(CALC_ARG2_OUT_OF_RANGE);
    double tdb = 0.0;
    double rh = 0.0;
    if (!s.StateOn(line, u, tdb, rh))
        return NoState(CALC_ARG2_OUT_OF_RANGE);
    return Found(tdb, rh);
}

Target PropertyTarget(InputQuantity q, double x) {
    return Target{q, x, PropertyScale(q, x)};
}

Target WetBulbTarget(const SaturatedState& wb) {
    Target t{InputQuantity::Twb, wb.tK, 1.0};
    t.wetBulb = wb;
    t.endSlack = kWetBulbEnergySlack;
    return t;
}

// Lines of constant W and RH run up to 473.15 K, beyond the top where saturated air ends: above
// the boiling point the states go on as long as the vapour pressure stays below P.
Line WLine(double w, double lo, double /*top*/) {
    return Line{LineKind::FixedW, w, InputQuantity::W, lo, hw::kHighestTemperature, kTdbTolerance};
}

Line RHLine(Search& s, double rh, double lo) {
    // Above the top the line ends where RH·Ps would reach P.
    double hi = hw::kHighestTemperature;
    if (rh > 0.0 && !(rh <= s.LargestRHAbove(hi))) {
        double a = s.Top();
        double b = hi;
        while (b - a > kTopResolution) {
            const double mid = 0.5 * (a + b);
            (rh <= s.LargestRHAbove(mid) ? a : b) = mid;
        }
        hi = a;
    }
    return Line{LineKind::FixedRH, rh, InputQuantity::RH, lo, hi, kTdbTolerance};
}

/// The search for pairs without Tdb (x1, x2 in SI, RH as a fraction).
Reduction Reduce(Search& s, InputQuantity q1, double x1, InputQuantity q2, double x2, double top) {
    using Q = InputQuantity;
    MoistAir& air = s.Air();
    const double p = s.P();

    // The first input alone must be met by some state of the domain at P.
    SaturatedState wb{};
    double w1 = kNaN; // humidity ratio fixed by the first input (W, or Ws(Tdp))
    Line propertyLine{};
    switch (q1) {
    case Q::Twb:
        if (!(x1 <= top))
            return NoState(CALC_ARG1_OUT_OF_RANGE);
        wb = iterations::EvaluateSaturatedState(air, x1, p);
        if (!Usable(wb.h) || !Usable(wb.ws) || !Usable(wb.hc))
            return NoState(CALC_ARG1_OUT_OF_RANGE);
        break;
    case Q::Tdp:
        if (!(x1 <= top))
            return NoState(CALC_ARG1_OUT_OF_RANGE);
        w1 = air.HumidityRatio(x1, 1.0, p);
        if (!Usable(w1))
            return NoState(CALC_ARG1_OUT_OF_RANGE);
        break;
    case Q::W: {
        const double wsTop = air.HumidityRatio(top, 1.0, p);
        if (!Usable(wsTop) || !(x1 <= wsTop * (1.0 + kSaturationSlack)))
            return NoState(CALC_ARG1_OUT_OF_RANGE);
        w1 = std::min(x1, wsTop);
        break;
    }
    case Q::h:
    case Q::s:
    case Q::v:
        if (!PropertyLine(s, q1, x1, top, propertyLine))
            return NoState(CALC_ARG1_OUT_OF_RANGE);
        break;
    default:
        break;
    }

    switch (q1) {
    case Q::Twb: {
        const double twb = x1;
        switch (q2) {
        case Q::Tdp: {
            // The dew point lies at or below the wet bulb; its W is Ws(Tdp).
            if (!(x2 <= twb))
                return NoState(CALC_ARG2_OUT_OF_RANGE);
            const double w = air.HumidityRatio(x2, 1.0, p);
            if (!Usable(w))
                return NoState(CALC_ARG2_OUT_OF_RANGE);
            return Meet(s, WLine(w, twb, top), WetBulbTarget(wb), false);
        }
        case Q::RH:
            if (x2 == 1.0)
                return Found(twb, 1.0); // saturated air is at its wet bulb
            return Meet(s, RHLine(s, x2, twb), WetBulbTarget(wb), false);
        case Q::W: {
            // More water than saturated air at Twb holds is no state; the saturated state's own W
            // may differ from Ws(Twb) by rounding.
            if (!(x2 <= wb.ws * (1.0 + kSaturationSlack)))
                return NoState(CALC_ARG2_OUT_OF_RANGE);
            return Meet(s, WLine(std::min(x2, wb.ws), twb, top), WetBulbTarget(wb), false);
        }
        case Q::h: {
            // On the wet-bulb line h = H(Twb, 1) − (Ws(Twb) − W)·hc(Twb): W follows from h. Near
            // 0 °C hc is close to zero and W barely determined: a change of h by dh moves W by dh / hc.
            if (!(wb.hc != 0.0))
                return NoState(CALC_ARG2_OUT_OF_RANGE);
            double w = wb.ws - (wb.h - x2) / wb.hc;
            if (!std::isfinite(w))
                return NoState(CALC_ARG2_OUT_OF_RANGE);
            if (w > wb.ws && (w - wb.ws) * std::fabs(wb.hc) <= kWetBulbEnergySlack)
                w = wb.ws;
            if (w < 0.0 && -w * std::fabs(wb.hc) <= kWetBulbEnergySlack)
                w = 0.0;
            if (!(w >= 0.0 && w <= wb.ws))
                return NoState(CALC_ARG2_OUT_OF_RANGE);
            return Meet(s, WLine(w, twb, top), PropertyTarget(Q::h, x2), false);
        }
        default: {
            // s or v: along its line from Twb up, where the wet-bulb balance is met.
            Line line{};
            if (!PropertyLine(s, q2, x2, top, line))
                return NoState(CALC_ARG2_OUT_OF_RANGE);
            line.lo = std::max(line.lo, twb);
            return Meet(s, line, WetBulbTarget(wb), q2 == Q::s);
        }
        }
    }
    case Q::Tdp: {
        const double tdp = x1;
        if (q2 == Q::RH) {
            if (x2 == 0.0)
                return NoState(CALC_ARG2_OUT_OF_RANGE); // dry air has no dew point
            if (x2 == 1.0)
                return Found(tdp, 1.0);
            return Meet(s, WLine(w1, tdp, top), Target{Q::RH, x2, 1000.0 / x2}, false);
        }
        return Meet(s, WLine(w1, tdp, top), PropertyTarget(q2, x2), false);
    }
    case Q::RH: {
        const double rh = x1;
        if (q2 == Q::W) {
            // Dry air of any temperature has RH 0 and W 0; moist air never has either.
            if (rh == 0.0 || x2 == 0.0)
                return NoState(CALC_ARG2_OUT_OF_RANGE);
            return Meet(s, RHLine(s, rh, hw::kLowestTemperature), Target{Q::W, x2, 1000.0 / x2}, false);
        }
        return Meet(s, RHLine(s, rh, hw::kLowestTemperature), PropertyTarget(q2, x2), false);
    }
    case Q::W: {
        double tdp = 0.0;
        if (!DewPointOf(s, w1, top, tdp))
            return NoState(CALC_ARG1_OUT_OF_RANGE);
        return Meet(s, WLine(w1, tdp, top), PropertyTarget(q2, x2), false);
    }
    default:
        // Two of h, s, v: along the first one's line. s need not be monotonic along h or v.
        return Meet(s, propertyLine, PropertyTarget(q2, x2), q2 == Q::s || q1 == Q::s);
    }
}

} // namespace

// ---- Top of the domain and reachable ranges -----------------------------------------------

double MoistAirCalculator::HighestTdb(double pMPa) {
    if (!IsPressureInRange(pMPa))
        return kNaN;
    if (pMPa == m_topPressure)
        return m_topTdb;
    const double pPa = 1e6 * pMPa;
    // Saturated moist air can be evaluated: the humidity ratio, and the volume, enthalpy and
    // entropy per kg of dry air.
    const auto evaluable = [&](double t) {
        const double ps = m_moistAir.SaturationPressure(t);
        if (!Usable(ps) || ps > pPa || !Usable(m_moistAir.HumidityRatio(t, 1.0, pMPa)))
            return false;
        const iterations::MixtureProperties m = iterations::MixtureAt(m_moistAir, t, 1.0, pMPa);
        return Usable(m.volume) && Usable(m.enthalpy) && Usable(m.entropy);
    };
    double top = kNaN;
    if (evaluable(hw::kHighestTemperature)) {
        top = hw::kHighestTemperature;
    } else if (evaluable(hw::kLowestTemperature)) {
        // The boiling point first, by the saturation pressure alone; the formulation gives out
        // a little below it, so then the last evaluable temperature under it.
        double lo = hw::kLowestTemperature;
        double hi = hw::kHighestTemperature;
        while (hi - lo > kTopResolution) {
            const double mid = 0.5 * (lo + hi);
            const double ps = m_moistAir.SaturationPressure(mid);
            (Usable(ps) && ps <= pPa ? lo : hi) = mid;
        }
        double bad = hi;
        double good = lo;
        for (double step = 0.01; !evaluable(good); step *= 4) {
            bad = good;
            good = std::max(hw::kLowestTemperature, lo - step);
        }
        while (bad - good > kTopResolution) {
            const double mid = 0.5 * (good + bad);
            (evaluable(mid) ? good : bad) = mid;
        }
        top = good;
    }
    m_topPressure = pMPa;
    m_topTdb = top;
    return top;
}

bool MoistAirCalculator::ReachableRange(InputQuantity q, double pMPa, double& lo, double& hi) {
    if (!IsPropertyInput(q))
        return false;
    const double top = HighestTdb(pMPa);
    if (!std::isfinite(top))
        return false;
    lo = PropertyOf(iterations::MixtureAt(m_moistAir, hw::kLowestTemperature, 0.0, pMPa), q);
    hi = PropertyOf(iterations::MixtureAt(m_moistAir, top, 1.0, pMPa), q);
    return Usable(lo) && Usable(hi);
}

// ---- The pair solvers ---------------------------------------------------------------------

bool MoistAirCalculator::CompleteState(double tdbK, double rh, double pMPa, double givenTwb, double givenTdp,
                                       MoistAirProperties& r, int& code, bool english) {
    IterationMemo memo(tdbK, pMPa);
    r.Tdb = tdbK;
    r.P = pMPa;
    r.RH = rh;
    r.Twb = givenTwb != NOT_COMPUTED ? givenTwb : iterations::WetBulbFromRH(m_moistAir, tdbK, rh, pMPa, memo);
    if (!IsTemperatureInRange(r.Twb))
        r.Twb = NOT_COMPUTED;
    r.Tdp =
        givenTdp != NOT_COMPUTED ? givenTdp : iterations::DewPointFromRH(m_moistAir, tdbK, rh, pMPa, memo);
    if (!IsTemperatureInRange(r.Tdp))
        r.Tdp = NOT_COMPUTED;
    return FinishSolve(r, false, memo, english, code);
}

bool MoistAirCalculator::SolvePair(InputQuantity q1, double x1, InputQuantity q2, double x2, double p,
                                   MoistAirProperties& r, int& code, bool english) {
    using Q = InputQuantity;
    r = MoistAirProperties{};
    if (english) {
        x1 = EnglishInputToSI(q1, x1);
        x2 = EnglishInputToSI(q2, x2);
        p = EnglishInputToSI(Q::P, p);
    }
    if (!InOwnRange(q1, x1)) {
        code = CALC_ARG1_OUT_OF_RANGE;
        return false;
    }
    if (!InOwnRange(q2, x2)) {
        code = CALC_ARG2_OUT_OF_RANGE;
        return false;
    }
    if (!InOwnRange(Q::P, p)) {
        code = CALC_ARG3_OUT_OF_RANGE;
        return false;
    }
    // Relative humidities are given in percent; the search and the record take fractions.
    if (q1 == Q::RH)
        x1 *= units::kPercentToFraction;
    if (q2 == Q::RH)
        x2 *= units::kPercentToFraction;

    const double top = HighestTdb(p);
    if (!std::isfinite(top)) {
        code = CALC_ARG3_OUT_OF_RANGE;
        return false;
    }
    Search search(m_moistAir, p, top);
    if (q1 == Q::Tdb) {
        const double tdb = x1;
        // Where saturated air cannot exist at Tdb the given h, s or v fixes the vapour content.
        if (!CanSaturate(tdb, p))
            return SolveAboveSaturation(q2, x2, tdb, p, r, code, english);
        const Line line{LineKind::FixedTdb, tdb, q2, 0.0, 1.0, kRHTolerance};
        const iterations::MixtureProperties dry = search.Mixture(tdb, 0.0);
        const iterations::MixtureProperties saturated = search.Mixture(tdb, 1.0);
        const double lo = PropertyOf(dry, q2);
        const double hi = PropertyOf(saturated, q2);
        if (Usable(lo) && Usable(hi)) {
            ClampToEnds(x2, lo, hi, PropertyScale(q2, x2));
            if (!(x2 >= lo && x2 <= hi)) {
                code = CALC_ARG2_OUT_OF_RANGE; // drier than dry air or wetter than saturated
                return false;
            }
            double rh = 0.0;
            if (search.Solve(line, PropertyTarget(q2, x2), 1, rh))
                return CompleteState(tdb, rh, p, NOT_COMPUTED, NOT_COMPUTED, r, code, english);
            // Between dry and saturated air at Tdb there is a state with x2: not finding it is a
            // failure of the search, not a state to store.
            return Refuse(r, code, CALC_NOT_CONVERGED);
        }
        // Just below boiling the formulation gives out before the saturation pressure reaches P:
        // no relative humidity, as CalcTdbWP reports it.
        IterationMemo memo(tdb, p);
        r.Tdb = tdb;
        r.P = p;
        r.RH = r.Twb = r.Tdp = NOT_COMPUTED;
        return FinishSolve(r, true, memo, english);
    }

    const Reduction found = Reduce(search, q1, x1, q2, x2, top);
    if (search.NotConverged())
        return Refuse(r, code, CALC_NOT_CONVERGED);
    if (found.code != 0 || !IsTemperatureInRange(found.tdb) || !IsFractionInRange(found.rh)) {
        code = found.code != 0 ? found.code : CALC_ARG2_OUT_OF_RANGE;
        return false;
    }
    // A wet bulb below 0 °C is over ice; a state that also balances over water at or above 0 °C
    // has its wet bulb there, not at the given one.
    if (q1 == Q::Twb && x1 < units::kZeroCelsiusK && found.tdb >= units::kZeroCelsiusK) {
        IterationMemo memo(found.tdb, p);
        const double own = iterations::WetBulbFromRH(m_moistAir, found.tdb, found.rh, p, memo);
        if (memo.NotConverged())
            return Refuse(r, code, CALC_NOT_CONVERGED);
        if (own != NOT_COMPUTED && own >= units::kZeroCelsiusK)
            return Refuse(r, code, CALC_ARG2_OUT_OF_RANGE);
    }
    // A given relative humidity is stored as given, as are a given wet bulb and dew point.
    const double rh = q1 == Q::RH ? x1 : q2 == Q::RH ? x2 : found.rh;
    const double twb = q1 == Q::Twb ? x1 : NOT_COMPUTED;
    const double tdp = q1 == Q::Tdp ? x1 : q2 == Q::Tdp ? x2 : NOT_COMPUTED;
    if (search.Above(found.tdb))
        return CompleteAboveSaturation(found.tdb, search.FractionAbove(found.tdb, rh), p, twb, tdp, r,
                                       english);
    return CompleteState(found.tdb, rh, p, twb, tdp, r, code, english);
}

#define TAVREL_PAIR_SOLVER(Name, Q1, Q2)                                                                     \
    bool MoistAirCalculator::Name(double x1, double x2, double p, MoistAirProperties& r, int& code,          \
                                  bool english) {                                                            \
        return SolvePair(InputQuantity::Q1, x1, InputQuantity::Q2, x2, p, r, code, english);                 \
    }

TAVREL_PAIR_SOLVER(CalcTdbHP, Tdb, h)
TAVREL_PAIR_SOLVER(CalcTdbSP, Tdb, s)
TAVREL_PAIR_SOLVER(CalcTdbVP, Tdb, v)
TAVREL_PAIR_SOLVER(CalcTwbTdpP, Twb, Tdp)
TAVREL_PAIR_SOLVER(CalcTwbRHP, Twb, RH)
TAVREL_PAIR_SOLVER(CalcTwbWP, Twb, W)
TAVREL_PAIR_SOLVER(CalcTwbHP, Twb, h)
TAVREL_PAIR_SOLVER(CalcTwbSP, Twb, s)
TAVREL_PAIR_SOLVER(CalcTwbVP, Twb, v)
TAVREL_PAIR_SOLVER(CalcTdpRHP, Tdp, RH)
TAVREL_PAIR_SOLVER(CalcRHWP, RH, W)
TAVREL_PAIR_SOLVER(CalcRHHP, RH, h)
TAVREL_PAIR_SOLVER(CalcRHSP, RH, s)
TAVREL_PAIR_SOLVER(CalcRHVP, RH, v)
TAVREL_PAIR_SOLVER(CalcWHP, W, h)
TAVREL_PAIR_SOLVER(CalcWSP, W, s)
TAVREL_PAIR_SOLVER(CalcWVP, W, v)
TAVREL_PAIR_SOLVER(CalcTdpHP, Tdp, h)
TAVREL_PAIR_SOLVER(CalcTdpSP, Tdp, s)
TAVREL_PAIR_SOLVER(CalcTdpVP, Tdp, v)
TAVREL_PAIR_SOLVER(CalcHSP, h, s)
TAVREL_PAIR_SOLVER(CalcHVP, h, v)
TAVREL_PAIR_SOLVER(CalcSVP, s, v)

#undef TAVREL_PAIR_SOLVER
