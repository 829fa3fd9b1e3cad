// A plain transcription of the five inverse iterations, written straight from their definition:
// every formulation value is obtained by calling the MoistAir operation itself, nothing is kept
// between evaluations. The engine's iterations share results through a memo; the tests compare
// the two bit for bit, so that the sharing can never change a result.
#pragma once

#include "engine/MoistAir.h"
#include "engine/MoistAirProperties.h"

#include <cmath>
#include <limits>

namespace plain {

// Recovers an unknown state variable from known ones by searching on the forward MoistAir
// operations. Four of the five solvers walk in fixed steps to bracket the target, RHFromWetBulb
// takes the whole humidity range, and all hand a scaled residual to Ridders. Inside the residual
// lambdas an unusable evaluation becomes NaN, which Ridders turns into NOT_COMPUTED and Root into
// a failed outcome. RHFromDewPoint nests a complete DewPoint solve in every trial. Since results
// are compared bit for bit, even regrouping an arithmetic expression can break the match.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// value, or failed (the formulation gave out, or the root finder failed).
struct Outcome {
    // NOT_COMPUTED here with failed false means that the question has no answer in range, not that
    // a calculation broke down.
    double value;
    bool failed;
};

inline bool Usable(double v) {
    return v != NOT_COMPUTED && std::isfinite(v);
}

// Ridders' method: each pass evaluates the midpoint, then a corrected point derived from it, and
// keeps a sub-bracket whose end values differ in sign. The caller supplies end values of opposite
// sign. The tolerance applies both to the residual and to the bracket width.
template <class F>
double Ridders(F& f, double xl, double xh, double fl, double fh, double tol) {
    if (!std::isfinite(fl) || !std::isfinite(fh))
        return NOT_COMPUTED;
    if (fl == 0)
        return xl;
    if (fh == 0)
        return xh;
    auto sign = [](double a, double b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); };
    int counter = 0;
    while (true) {
        double xm = (xl + xh) * 0.5;
        double fm = f(xm);
        ++counter;
        if (!std::isfinite(fm))
            return NOT_COMPUTED;
        if (fm == 0)
            return xm;
        // With opposite end signs this is positive. For the bracket 0 to 1 with fl = -2, fh = 4
        // and fm = 1, d is 9 and s is 3, so ans is 0.5 - 0.5 / 3 = 0.333. The negated test also
        // stops on NaN.
        double d = fm * fm - fl * fh;
        if (!(d > 0))
            return NOT_COMPUTED;
        double s = std::sqrt(d);
        double ans = xm + (xm - xl) * ((fl >= fh ? 1.0 : -1.0) * fm / s);
        double fnew = f(ans);
        ++counter;
        if (!std::isfinite(fnew))
            return NOT_COMPUTED;
        if (std::fabs(fnew) <= tol)
            return ans;
        if (std::fabs(xh - xl) <= tol)
            return ans;
        // A changed sign means the root lies between xm and ans. If ans is below xm the bracket
        // now runs backwards, xl above xh, which is why the width test takes an absolute value.
        if (sign(fm, fnew) != fm) {
            xl = xm;
            fl = fm;
            xh = ans;
            fh = fnew;
        } else if (sign(fl, fnew) != fl) {
            xh = ans;
            fh = fnew;
        } else if (sign(fh, fnew) != fh) {
            xl = ans;
            fl = fnew;
        } else {
            return NOT_COMPUTED;
        }
        // The counter grows by two per pass, so the search gives up after pass 51, at 102
        // evaluations.
        if (counter > 100)
            return NOT_COMPUTED;
    }
}

inline Outcome Root(double r) {
    return {r, r == NOT_COMPUTED};
}

inline double Ws(MoistAir& a, double t, double p) {
    return a.HumidityRatio(t, 1, p);
}
// The strict comparison puts 273.15 K itself on the water side; WetBulb relies on this when it
// chooses the phase.
inline double Hc(MoistAir& a, double t) {
    return t < 273.15 ? a.water.IceEnthalpy(t) : a.water.WaterEnthalpy(t);
}

inline Outcome DewPoint(MoistAir& a, double tdb, double rh, double p) {
    if (rh < 0.000001)
        return {NOT_COMPUTED, false};
    if (rh == 1)
        return {tdb, !std::isfinite(tdb)};
    const double t = a.HumidityRatio(tdb, rh, p);
    if (!Usable(t))
        return {NOT_COMPUTED, true};
    double T = tdb;
    double g = Ws(a, T, p);
    if (!Usable(g))
        return {NOT_COMPUTED, true};
    // Steps down 5 K until saturated air holds no more than the target ratio, so the root lies
    // between T and the step above. If the floor is reached with g still too high, the bracket
    // test below reports no solution.
    while (g > t && T > 173.15) {
        T = T - 5;
        if (T < 173.15)
            T = 173.15;
        g = Ws(a, T, p);
        if (!Usable(g))
            return {NOT_COMPUTED, true};
    }
    double th = T + 5;
    if (th > 473.15)
        th = 473.15;
    const double gh = Ws(a, th, p);
    if (!Usable(gh))
        return {NOT_COMPUTED, true};
    if (t < g || gh < t)
        return {NOT_COMPUTED, false};
    // With this scale the 1e-8 tolerance means 1e-16 in humidity ratio, while the width test stays
    // at 1e-8 K.
    const double ts = t * 100000000;
    auto f = [&](double x) {
        double w = Ws(a, x, p);
        return Usable(w) ? w * 100000000 - ts : kNaN;
    };
    return Root(Ridders(f, T, th, g * 100000000 - ts, gh * 100000000 - ts, 0.00000001));
}

inline Outcome WetBulb(MoistAir& a, double tdb, double rh, double p) {
    if (rh == 1)
        return {tdb, !std::isfinite(tdb)};
    const double w0 = a.HumidityRatio(tdb, rh, p);
    if (!Usable(w0))
        return {NOT_COMPUTED, true};
    const double t = a.Enthalpy(tdb, rh, p);
    if (!Usable(t))
        return {NOT_COMPUTED, true};
    // Enthalpy balance of adiabatic saturation: saturated air at T, less the enthalpy of the water
    // taken up between w0 and ws. The wet bulb is the T at which this equals the enthalpy of the
    // given state.
    auto G = [&](double T) {
        double h = a.Enthalpy(T, 1, p);
        double ws = Ws(a, T, p);
        double hc = Hc(a, T);
        if (!Usable(h) || !Usable(ws) || !Usable(hc))
            return kNaN;
        return h - (ws - w0) * hc;
    };
    // Over water when the balance at 0 °C (over water) does not exceed the enthalpy, else over ice.
    bool overWater = false;
    if (tdb >= 273.15) {
        const double g0 = G(273.15);
        if (std::isnan(g0))
            return {NOT_COMPUTED, true};
        overWater = g0 <= t;
    }
    const double lowest = overWater ? 273.15 : 173.15;
    // Stopping one double below 273.15 keeps Hc on its ice branch at the upper end, so the balance
    // does not jump between phases inside an over-ice bracket.
    const double highest = overWater || tdb < 273.15 ? 473.15 : std::nextafter(273.15, 0.0);
    double T = tdb;
    double g = G(T);
    if (std::isnan(g))
        return {NOT_COMPUTED, true};
    if (g > t) {
        while (T > lowest) {
            T = T - 10;
            if (T < lowest)
                T = lowest;
            g = G(T);
            if (std::isnan(g))
                return {NOT_COMPUTED, true};
            if (g <= t)
                break;
        }
    }
    // The bracket reaches 10 K to both sides of the stopping point: a stop at 288.15 gives 278.15
    // to 298.15, before clamping to the range of the chosen phase.
    double tl = T - 10;
    if (tl < lowest)
        tl = lowest;
    double th = T + 10;
    if (th > highest)
        th = highest;
    const double gl = G(tl);
    if (std::isnan(gl))
        return {NOT_COMPUTED, true};
    if (t < gl)
        return {NOT_COMPUTED, false};
    const double gh = G(th);
    if (std::isnan(gh))
        return {NOT_COMPUTED, true};
    if (gh < t)
        return {NOT_COMPUTED, false};
    const double ts = t * 1000;
    auto f = [&](double x) {
        double v = G(x);
        return std::isnan(v) ? kNaN : v * 1000 - ts;
    };
    return Root(Ridders(f, tl, th, gl * 1000 - ts, gh * 1000 - ts, 0.000001));
}

inline Outcome RHFromWetBulb(MoistAir& a, double tdb, double twb, double p) {
    if (tdb - twb <= 2.220446049250313e-13)
        return {1.0, false};
    if (tdb <= twb)
        return {NOT_COMPUTED, false};
    // These depend on the wet bulb alone, so they stay fixed while the residual varies rh. It is
    // the balance of WetBulb with the humidity as the unknown.
    const double hwb = a.Enthalpy(twb, 1, p);
    const double wswb = Ws(a, twb, p);
    const double hc = Hc(a, twb);
    if (!Usable(hwb) || !Usable(wswb) || !Usable(hc))
        return {NOT_COMPUTED, true};
    auto f = [&](double rh) {
        const double w = a.HumidityRatio(tdb, rh, p);
        const double h = a.Enthalpy(tdb, rh, p);
        if (!Usable(w) || !Usable(h))
            return kNaN;
        return (h + (wswb - w) * hc - hwb) * 1000;
    };
    const double fl = f(0.0);
    const double fh = f(1.0);
    if (std::isnan(fl) || std::isnan(fh))
        return {NOT_COMPUTED, true};
    // The residual is expected to rise with rh. A positive value at 0 or a negative one at 1 means
    // that no humidity gives this wet bulb.
    if (fl > 0 || fh < 0)
        return {NOT_COMPUTED, false};
    return Root(Ridders(f, 0.0, 1.0, fl, fh, 0.000000001));
}

inline Outcome RHFromDewPoint(MoistAir& a, double tdb, double tdp, double p) {
    // This must precede the tolerance test, because a negative difference would pass that one too
    // and be reported as saturation.
    if (tdb < tdp)
        return {NOT_COMPUTED, false};
    if (tdb - tdp <= 2.220446049250313e-13)
        return {1.0, false};
    auto dp = [&](double x) {
        Outcome o = DewPoint(a, tdb, x, p);
        return o.failed ? kNaN : o.value;
    };
    double x = 0.9;
    double g = dp(x);
    if (std::isnan(g))
        return {NOT_COMPUTED, true};
    // Rounding in the repeated subtraction may leave a tiny positive x where 0 is expected, so the
    // next step is clamped. A dew point between those at 0.6 and 0.7 stops the walk near 0.6.
    while (tdp <= g && x > 0) {
        x = x - 0.1;
        if (x < 0)
            x = 0;
        g = dp(x);
        if (std::isnan(g))
            return {NOT_COMPUTED, true};
    }
    // If the walk never moved, this is rh 1, where DewPoint returns tdb without searching.
    const double gh = dp(x + 0.1);
    if (std::isnan(gh))
        return {NOT_COMPUTED, true};
    if (tdp < g || gh < tdp)
        return {NOT_COMPUTED, false};
    const double ts = tdp * 1000;
    auto f = [&](double r) {
        double v = dp(r);
        return std::isnan(v) ? kNaN : v * 1000 - ts;
    };
    return Root(Ridders(f, x, x + 0.1, g * 1000 - ts, gh * 1000 - ts, 0.0000001));
}

inline Outcome RHFromHumidityRatio(MoistAir& a, double tdb, double w, double p) {
    if (tdb <= 173.15 || tdb >= 473.15)
        return {NOT_COMPUTED, false};
    if (w == 0)
        return {0.0, false};
    const double ws0 = Ws(a, tdb, p);
    if (!Usable(ws0))
        return {NOT_COMPUTED, true};
    // A ratio above saturation is refused only from an excess of 0.001: with ws0 at 0.015, 0.017
    // is refused but 0.0155 goes on to the search.
    if ((ws0 < w || w < 0) && std::fabs(w - ws0) >= 0.001)
        return {NOT_COMPUTED, false};
    double x = 0.9;
    double g = a.HumidityRatio(tdb, x, p);
    if (!Usable(g))
        return {NOT_COMPUTED, true};
    while (w < g) {
        x = x - 0.1;
        g = a.HumidityRatio(tdb, x, p);
        if (!Usable(g))
            return {NOT_COMPUTED, true};
    }
    const double gh = a.HumidityRatio(tdb, x + 0.1, p);
    if (!Usable(gh))
        return {NOT_COMPUTED, true};
    // Scaled as in DewPoint, but the looser 1e-6 tolerance here means 1e-14 in humidity ratio or
    // 1e-6 in rh.
    const double ts = w * 100000000;
    auto f = [&](double r) {
        double v = a.HumidityRatio(tdb, r, p);
        return Usable(v) ? v * 100000000 - ts : kNaN;
    };
    return Root(Ridders(f, x, x + 0.1, g * 100000000 - ts, gh * 100000000 - ts, 0.000001));
}

// Merges "no solution" and "failed" into one sentinel. The flag has to be tested because a failed
// outcome can carry another value, such as a non-finite tdb at rh 1.
inline double Reported(Outcome o) {
    return o.failed ? NOT_COMPUTED : o.value;
}

} // namespace plain
