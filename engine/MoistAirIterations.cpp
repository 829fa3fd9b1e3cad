// The five inverse iterations of the moist-air formulation: the dew point and the wet bulb from
// the relative humidity, and the relative humidity from the wet bulb, the dew point or the
// humidity ratio. Each is solved to the rounding of the double (temperatures to about 1e-10 K):
// the dew point by Newton's method on the logarithm of the saturated vapour pressure, the wet
// bulb by secant steps on the adiabatic-saturation balance from an explicit approximate wet bulb,
// the relative humidity from the wet bulb by secant steps on the same balance in RH, and from the
// dew point and the humidity ratio in closed form. Each keeps a bracket and bisects where its
// steps do not settle (on the small steps of the formulation at 273.15 K and 273.16 K).
//
// How an iteration ends:
// - with a number (a root, Tdb for saturated air, 1.0 or 0.0 for the obvious cases);
// - with NOT_COMPUTED by one of its own rules (no dew point below RH 0.000001, no root within
//   173.15 K to Tdb, or RH 0 to 1);
// - with a failure: a formulation value it needs is NOT_COMPUTED or not finite (near the boiling
//   point the enhancement factor gives out). A failure is reported as NOT_COMPUTED, so that no
//   NaN temperature or false saturation comes out of the broken formulation.
//
// Speed: IterationMemo keeps the saturation pressure, the enhancement factor and the virial
// coefficients at Tdb, which every iteration of one state needs.

#include "engine/MoistAirIterations.h"

#include "engine/DryAir.h"
#include "engine/HylandWexlerCoefficients.h"
#include "engine/MoistAir.h"
#include "engine/Polynomial.h"
#include "engine/UnitConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Below this relative humidity no dew point is sought.
constexpr double kLowestDewPointRH = 0.000001;
// Tdb − Twb (or Tdb − Tdp) at or below which the air is taken as saturated, K.
constexpr double kSaturatedMargin = 2.220446049250313e-13;
// A relative humidity this little above 1 is saturated air whose humidity ratio went through
// rounding (a few units in the last place of W, f and p_s).
constexpr double kSaturatedRHSlack = 1e-12;
// A humidity ratio above saturation by less than this still goes on to the scan, kg/kg.
constexpr double kAboveSaturationTolerance = 0.001;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// A formulation value the iterations can use: determined and finite.
bool Usable(double v) {
    return v != NOT_COMPUTED && std::isfinite(v);
}

/// How an iteration ended. `failed` marks a failure (see the file comment); otherwise `value` is
/// the result, possibly NOT_COMPUTED by the iteration's own rules.
struct Outcome {
    double value;
    bool failed;
};

constexpr Outcome Failure() {
    return {NOT_COMPUTED, true};
}
/// A result; one that is not finite (Tdb itself for saturated air, when it is) is a failure.
Outcome Result(double v) {
    return std::isfinite(v) ? Outcome{v, false} : Failure();
}
/// What the public operations return: failures and own NOT_COMPUTED alike are NOT_COMPUTED.
double Reported(Outcome o) {
    return o.failed ? NOT_COMPUTED : o.value;
}

/// Condensed-phase enthalpy at T: ice below 273.15 K, liquid water from there, kJ/kg.
double CondensedEnthalpy(MoistAir& air, double tK) {
    return tK < units::kZeroCelsiusK ? air.water.IceEnthalpy(tK) : air.water.WaterEnthalpy(tK);
}

/// Left side of the adiabatic-saturation balance at the trial wet bulb T:
/// G(T) = H(T, 1, P) − (Ws(T) − W0)·hc(T), kJ per kg dry air; NaN where a part is missing. The
/// thermodynamic wet-bulb temperature is the T where G equals the air's own enthalpy (the
/// definition of the ASHRAE Handbook—Fundamentals, Psychrometrics), with real-gas enthalpies here.
double EnergyBalance(const SaturatedState& s, double w0) {
    if (!Usable(s.h) || !Usable(s.ws) || !Usable(s.hc))
        return kNaN;
    return s.h - (s.ws - w0) * s.hc;
}

// ---- Saturation pressure and its inverse ----------------------------------------------------

/// ln of the saturation pressure (Pa) of the moist-air formulation at T and its temperature
/// derivative: over ice below 273.16 K, over liquid water from there.
struct LogSaturation {
    double value; ///< ln p_s
    double slope; ///< d ln p_s / dT, 1/K
};

LogSaturation LogSaturationAt(double tK) {
    static constexpr auto kIceDerivative = DerivativeCoefficients(hw::kIcePolynomial);
    static constexpr auto kWaterDerivative = DerivativeCoefficients(hw::kWaterPolynomial);
    const double lnT = std::log(tK);
    if (tK < hw::kTriplePoint)
        return {Polynomial(hw::kIcePolynomial, tK, hw::kIceC1 / tK) + hw::kIceC7 * lnT,
                Polynomial(kIceDerivative, tK, -hw::kIceC1 / (tK * tK)) + hw::kIceC7 / tK};
    return {Polynomial(hw::kWaterPolynomial, tK, hw::kWaterC8 / tK) + hw::kWaterC13 * lnT,
            Polynomial(kWaterDerivative, tK, -hw::kWaterC8 / (tK * tK)) + hw::kWaterC13 / tK};
}

/// The temperature (K) at which ln p_s equals lnPs: Newton's method on the saturation equation,
/// from the Magnus approximation. Where lnPs falls between the two equations' values at 273.16 K
/// (they differ by less than a thousandth of a pascal) the answer is 273.16 K.
double InverseSaturation(double lnPs) {
    static const double lnWaterAtTriple = LogSaturationAt(hw::kTriplePoint).value;
    static const double lnIceAtTriple =
        Polynomial(hw::kIcePolynomial, hw::kTriplePoint, hw::kIceC1 / hw::kTriplePoint) +
        hw::kIceC7 * std::log(hw::kTriplePoint);
    const bool water = lnPs >= lnWaterAtTriple;
    if (!water && !(lnPs < lnIceAtTriple))
        return hw::kTriplePoint;
    // Magnus: ln(p/611.2) = a·t/(b + t), t in °C.
    const double a = lnPs - std::log(611.2);
    const double m = water ? 17.62 : 22.46;
    const double b = water ? 243.12 : 272.62;
    double t = units::kZeroCelsiusK + b * a / (m - a);
    if (!std::isfinite(t) || t < 100.0)
        t = water ? hw::kTriplePoint : hw::kLowestTemperature;
    for (int i = 0; i < 30; ++i) {
        const LogSaturation s = water ? LogSaturationAt(std::max(t, hw::kTriplePoint))
                                      : LogSaturationAt(std::min(t, std::nextafter(hw::kTriplePoint, 0.0)));
        const double dt = (lnPs - s.value) / s.slope;
        t += dt;
        if (std::fabs(dt) <= 1e-12 * t)
            break;
    }
    return water ? std::max(t, hw::kTriplePoint) : std::min(t, std::nextafter(hw::kTriplePoint, 0.0));
}

/// Saturated air at T for the dew point: f·p_s (Pa, as MoistAir::HumidityRatio forms the vapour
/// mole fraction of saturated air times p: p_s within 0.001 Pa of p counts as p) and the saturation
/// humidity ratio Ws(T). NaN where f or p_s is missing.
struct SaturatedVapour {
    double fps = kNaN;
    double ws = kNaN;
};

SaturatedVapour SaturatedVapourAt(MoistAir& air, double tK, double pMPa) {
    const double ps = air.SaturationPressure(tK);
    if (!Usable(ps))
        return {};
    const double f = EnhancementFactorWith(tK, pMPa, hw::VirialCoefficientsAt(tK), ps,
                                           hw::EnhancementPressure::OfMoistAir);
    if (!Usable(f))
        return {};
    const double p = 1e6 * pMPa;
    const double ws = iterations::HumidityRatioFrom(ps, f, 1.0, pMPa);
    if (!Usable(ws))
        return {};
    return {f * (std::fabs(p - ps) < 0.001 ? p : ps), ws};
}

// A temperature iteration ends when its last step was below this, K; the steps shrink at least
// a thousandfold per pass by then, so the result is within rounding of the root.
constexpr double kTemperatureStep = 1e-10;
// Passes of Newton's or the secant method before the bisection takes over (a root on one of the
// formulation's small steps at 273.15 K and 273.16 K, where no pass settles).
constexpr int kMaxRootPasses = 12;
constexpr int kBisections = 80;

/// True when a and b lie on the same side of both switches of the formulation, 273.15 K (the
/// condensed phase of the enhancement factor and of the wet bulb) and 273.16 K (the saturation
/// pressure).
bool SameBranches(double a, double b) {
    return (a < units::kZeroCelsiusK) == (b < units::kZeroCelsiusK) &&
           (a < hw::kTriplePoint) == (b < hw::kTriplePoint);
}

// ---- Dew point ----------------------------------------------------------------------------

// The dew point is where saturated air holds the air's own water: Ws(T) = W(Tdb, RH, P). Both
// sides are the same function of the vapour mole fraction, so the equation is
// Φ(T) = ln(f(T)·p_s(T)) − ln(RH·f(Tdb)·p_s(Tdb)) = 0. It is solved by Newton's method: the
// slope of ln p_s is analytic, the small slope of ln f is taken from the last two passes. The
// first pass starts from the inverse of the saturation equation with f(Tdb) for f(T).
Outcome DewPoint(MoistAir& air, double tdbK, double rh, double pMPa, IterationMemo& memo) {
    if (rh < kLowestDewPointRH)
        return Result(NOT_COMPUTED);
    if (rh == 1.0)
        return Result(tdbK);
    const double fDb = memo.EnhancementFactorAtTdb(air);
    double psDb = memo.SaturationPressureAtTdb(air);
    const double p = 1e6 * pMPa;
    if (std::fabs(p - psDb) < 0.001)
        psDb = p;
    const double lnTarget = std::log(rh * fDb * psDb); // ln of the air's f·RH·p_s, Pa
    const double wTarget = memo.HumidityRatioAtTdb(air, rh);
    if (!std::isfinite(lnTarget) || !Usable(wTarget))
        return Failure();

    // Which side of the root a temperature lies on is decided on the humidity ratios themselves,
    // as the equation reads; Φ only gives the steps.
    double lo = hw::kLowestTemperature; // Ws(lo) ≤ W (checked when reached)
    double hi = tdbK;                   // Ws(Tdb) > W for RH < 1
    double t = std::clamp(InverseSaturation(lnTarget - std::log(fDb)), lo, hi);
    double lnfPrev = std::log(fDb);
    double tPrev = tdbK;
    double lnfSlope = 0.0;
    // The last two steps; the first "step" is the span of the first chord of ln f, from Tdb.
    double stepBefore = std::fabs(tdbK - t);
    double lastStep = kNaN;
    for (int pass = 0; pass < kMaxRootPasses; ++pass) {
        const SaturatedVapour s = SaturatedVapourAt(air, t, pMPa);
        if (std::isnan(s.fps))
            return Failure();
        if (s.ws == wTarget)
            return Result(t);
        if (s.ws > wTarget) {
            if (t == hw::kLowestTemperature)
                return Result(NOT_COMPUTED); // saturated air holds more water even at 173.15 K
            hi = t;
        } else {
            lo = t;
        }
        const LogSaturation ls = LogSaturationAt(t);
        const double phi = std::log(s.fps) - lnTarget;
        const double lnf = std::log(s.fps) - ls.value;
        if (std::fabs(t - tPrev) > 1e-6)
            lnfSlope = (lnf - lnfPrev) / (t - tPrev);
        const double tBefore = tPrev;
        lnfPrev = lnf;
        tPrev = t;
        double next = t - phi / (ls.slope + lnfSlope);
        // Strictly inside the bracket; the lowest temperature itself may be tried once.
        const bool inside = next > lo && next < hi;
        if (!inside)
            next = next <= lo && lo == hw::kLowestTemperature && t != lo ? lo : 0.5 * (lo + hi);
        const double step = std::fabs(next - t);
        if (step <= kTemperatureStep && next != lo)
            return Result(next);
        // With the chord slope of ln f the error falls about as e(n+1) ≈ c·e(n)·e(n−1), so the
        // error after this step is about step²/(the step before the last): once that is below
        // a hundredth of the step tolerance, this step ends the search. Not across the
        // formulation's steps at 273.15 K and 273.16 K, where the slopes do not hold.
        if (inside && !std::isnan(lastStep) && step < 0.01 * lastStep && step * step <= 1e-12 * stepBefore &&
            SameBranches(t, next) && SameBranches(tBefore, t))
            return Result(next);
        stepBefore = std::isnan(lastStep) ? stepBefore : lastStep;
        lastStep = inside ? step : kNaN;
        t = next;
    }
    // A root on a step of Ws: bisect down to it.
    for (int i = 0; i < kBisections && hi - lo > kTemperatureStep; ++i) {
        const double mid = 0.5 * (lo + hi);
        const SaturatedVapour s = SaturatedVapourAt(air, mid, pMPa);
        if (std::isnan(s.fps))
            return Failure();
        (s.ws > wTarget ? hi : lo) = mid;
    }
    if (lo == hw::kLowestTemperature) {
        const SaturatedVapour s = SaturatedVapourAt(air, lo, pMPa);
        if (std::isnan(s.fps))
            return Failure();
        if (s.ws > wTarget)
            return Result(NOT_COMPUTED);
    }
    return Result(0.5 * (lo + hi));
}

// ---- Wet bulb -----------------------------------------------------------------------------

/// Condensed-phase enthalpy of the simple psychrometric model, kJ/kg, T in K.
double ModelCondensedEnthalpy(double tK) {
    const double t = tK - units::kZeroCelsiusK;
    return tK < units::kZeroCelsiusK ? -333.4 + 2.1 * t : 4.186 * t;
}

/// dG/dT of the adiabatic-saturation balance, kJ/(kg·K), from the ideal-gas model: the start of
/// the secant iteration and its fallback slope.
double ModelBalanceSlope(double tK, double ws, double lnPsSlope, double w0) {
    const double t = tK - units::kZeroCelsiusK;
    const double dWs = ws * (1 + ws / hw::kHumidityRatioFactor) * lnPsSlope;
    const double cc = tK < units::kZeroCelsiusK ? 2.1 : 4.186;
    return 1.006 + 1.86 * ws + (2501 + 1.86 * t - ModelCondensedEnthalpy(tK)) * dWs - (ws - w0) * cc;
}

/// The wet bulb of the ideal-gas psychrometric model with f(Tdb) for f: a start for the
/// real-gas balance within a few hundredths of a kelvin. Newton's method from Tdb down.
double ModelWetBulb(double tdbK, double w0, double fDb, double pMPa) {
    const double p = 1e6 * pMPa;
    const double td = tdbK - units::kZeroCelsiusK;
    const double h0 = 1.006 * td + w0 * (2501 + 1.86 * td); // the air's enthalpy
    double tK = tdbK;
    for (int i = 0; i < 8; ++i) {
        const LogSaturation s = LogSaturationAt(tK);
        const double x = fDb * std::exp(s.value) / p;
        if (!(x < 1.0))
            return tdbK;
        const double ws = hw::kHumidityRatioFactor * x / (1 - x);
        const double t = tK - units::kZeroCelsiusK;
        const double g = 1.006 * t + ws * (2501 + 1.86 * t) - (ws - w0) * ModelCondensedEnthalpy(tK) - h0;
        const double dt = -g / ModelBalanceSlope(tK, ws, s.slope, w0);
        tK = std::clamp(tK + dt, hw::kLowestTemperature, tdbK);
        if (std::fabs(dt) < 1e-4)
            break;
    }
    return tK;
}

/// The highest T in [lo, hi] where the balance G(T) meets t, G(lo) ≤ t < G(hi) assumed: secant
/// steps from the model's start, kept inside the bracket, then bisection. `glo`, `ghi` are G − t
/// at the ends, NaN where not yet evaluated.
struct WetBulbSearch {
    MoistAir& air;
    double pMPa;
    double w0;
    double t;
    bool failed = false;

    /// G(T) − t, or NaN where saturated air cannot be formed at T (just below the boiling
    /// point, where the enhancement factor gives out).
    double Balance(double tK) {
        return EnergyBalance(iterations::EvaluateSaturatedState(air, tK, pMPa), w0) - t;
    }
    /// Balance where it must be formed: `failed` when it cannot.
    double RequiredBalance(double tK) {
        const double g = Balance(tK);
        if (std::isnan(g))
            failed = true;
        return g;
    }

    // A temperature where the balance cannot be formed lies above the wet bulb (saturated air
    // there would hold no dry air): it ends the bracket from above, but an upper end of that
    // kind is no proof of a crossing, and a bisection that ends against it is a failure.
    double Solve(double lo, double hi, double start, double fDb) {
        bool hiFailed = false; // hi is a temperature where the balance could not be formed
        double ta = std::clamp(start, lo, hi);
        double ga = Balance(ta);
        double tb = kNaN, gb = kNaN;
        for (int pass = 0; pass < kMaxRootPasses; ++pass) {
            if (ga == 0.0)
                return ta;
            if (std::isnan(ga) || ga > 0.0) {
                hi = ta;
                hiFailed = std::isnan(ga);
            } else {
                lo = ta;
            }
            double next;
            if (std::isnan(ga)) {
                next = 0.5 * (lo + hi);
                tb = kNaN;
            } else {
                double slope;
                if (std::isnan(tb) || ta == tb || ga == gb) {
                    const LogSaturation s = LogSaturationAt(ta);
                    const double x = fDb * std::exp(s.value) / (1e6 * pMPa);
                    const double ws = x < 1.0 ? hw::kHumidityRatioFactor * x / (1 - x) : 1.0;
                    slope = ModelBalanceSlope(ta, ws, s.slope, w0);
                } else {
                    slope = (ga - gb) / (ta - tb);
                }
                next = ta - ga / slope;
                const bool inside = next > lo && next < hi && std::isfinite(next);
                if (!inside)
                    next = 0.5 * (lo + hi);
                const double step = std::fabs(next - ta);
                // The secant's error is about |G''/(2G')|·e_n·e_(n−1), with |G''/G'| below 0.2 per K.
                const bool sameBranch = SameBranches(ta, next) && (std::isnan(tb) || SameBranches(tb, ta));
                if (inside && (step <= kTemperatureStep ||
                               (sameBranch && !std::isnan(tb) && 0.1 * step * std::fabs(ta - tb) <= 1e-13)))
                    return next;
                tb = ta;
                gb = ga;
            }
            ta = next;
            ga = Balance(ta);
        }
        for (int i = 0; i < kBisections && hi - lo > kTemperatureStep; ++i) {
            const double mid = 0.5 * (lo + hi);
            const double g = Balance(mid);
            if (std::isnan(g) || g > 0.0) {
                hi = mid;
                hiFailed = std::isnan(g);
            } else {
                lo = mid;
            }
        }
        if (hiFailed)
            failed = true;
        return 0.5 * (lo + hi);
    }
};

// The thermodynamic wet bulb: the temperature T ≤ Tdb at which the balance of adiabatic
// saturation G(T) = H(T, 1, P) − (Ws(T) − W)·hc(T) equals the air's enthalpy H(Tdb, RH, P). G
// rises with T over ice and over liquid water, but it falls at 273.15 K, where the condensed
// phase turns from ice into water; between the two values there a state has a wet bulb over
// ice and another over water. The wet bulb is the highest crossing, the one a scan down from
// Tdb meets first: over water when there is one.
Outcome WetBulb(MoistAir& air, double tdbK, double rh, double pMPa, IterationMemo& memo) {
    if (rh == 1.0)
        return Result(tdbK);
    const double w0 = memo.HumidityRatioAtTdb(air, rh);
    if (!Usable(w0))
        return Failure();
    const double t = memo.MixtureAtTdb(air, rh).enthalpy;
    if (!Usable(t))
        return Failure();
    const double fDb = memo.EnhancementFactorAtTdb(air);

    WetBulbSearch search{air, pMPa, w0, t};
    const double start = ModelWetBulb(tdbK, w0, fDb, pMPa);
    double twb = search.Solve(hw::kLowestTemperature, tdbK, start, fDb);
    if (search.failed)
        return Failure();
    if (twb < units::kZeroCelsiusK && tdbK >= units::kZeroCelsiusK) {
        // An ice wet bulb; a water one above 0 °C is higher, if the balance there is not above t.
        const double g0 = search.RequiredBalance(units::kZeroCelsiusK);
        if (search.failed)
            return Failure();
        if (g0 <= 0.0)
            twb = g0 == 0.0
                      ? units::kZeroCelsiusK
                      : search.Solve(units::kZeroCelsiusK, tdbK, std::max(start, units::kZeroCelsiusK), fDb);
        if (search.failed)
            return Failure();
    }
    if (twb <= hw::kLowestTemperature + kTemperatureStep) {
        // At the lowest temperature the balance must still reach the air's enthalpy.
        const double gl = search.RequiredBalance(hw::kLowestTemperature);
        if (search.failed)
            return Failure();
        if (gl > 0.0)
            return Result(NOT_COMPUTED);
        twb = std::max(twb, hw::kLowestTemperature);
    }
    return Result(twb);
}

// ---- Relative humidity from the wet bulb --------------------------------------------------

// The relative humidity whose wet bulb is Twb: with saturated air at Twb known, the balance
// H(Tdb, RH, P) + (Ws(Twb) − W(Tdb, RH, P))·hc(Twb) = H(Twb, 1, P) is one equation in RH, which
// rises with RH and is nearly linear in it. Secant steps from the dry end, the first one with
// the ideal-gas slope (the latent heat less the condensed phase's enthalpy).
Outcome RHFromWetBulbImpl(MoistAir& air, double tdbK, double twbK, double pMPa, IterationMemo& memo) {
    if (tdbK - twbK <= kSaturatedMargin)
        return Result(1.0);
    if (tdbK <= twbK)
        return Result(NOT_COMPUTED);
    const SaturatedState wb = iterations::EvaluateSaturatedState(air, twbK, pMPa);
    if (!Usable(wb.h) || !Usable(wb.ws) || !Usable(wb.hc))
        return Failure();
    bool failed = false;
    const auto balance = [&](double rh) {
        const double h = memo.MixtureAtTdb(air, rh).enthalpy;
        const double w = memo.HumidityRatioAtTdb(air, rh);
        if (!Usable(h) || !Usable(w)) {
            failed = true;
            return kNaN;
        }
        return h + (wb.ws - w) * wb.hc - wb.h;
    };
    double lo = 0.0, hi = 1.0;
    double ra = 0.0;
    double ba = balance(ra);
    if (failed)
        return Failure();
    if (ba > 0.0)
        return Result(NOT_COMPUTED); // wetter than the wet bulb allows even for dry air
    if (ba == 0.0)
        return Result(0.0);
    // The chord to saturated air, where it can be formed (just below the boiling point air of RH
    // 1 holds no dry air; there the first slope is the ideal-gas one, dW/dRH·(h_v(Tdb) − hc(Twb))
    // with dW/dRH ≈ Ws(Tdb)).
    double slope;
    const double b1 = balance(1.0);
    if (failed) {
        failed = false;
        const double ws1 = memo.HumidityRatioAtTdb(air, 1.0);
        const double td = tdbK - units::kZeroCelsiusK;
        slope = (Usable(ws1) ? ws1 : 1.0) * (2501 + 1.86 * td - wb.hc);
    } else {
        if (b1 == 0.0)
            return Result(1.0);
        // Saturated air at Tdb is already past the balance: Twb lies below 0 °C on the step of
        // the wet bulb where the condensed phase turns to water, and no state has it as its own
        // wet bulb (nor one above saturated air's, by rounding).
        if (b1 < 0.0)
            return Result(NOT_COMPUTED);
        slope = b1 - ba;
    }
    double rb = kNaN, bb = kNaN;
    for (int pass = 0; pass < 2 * kMaxRootPasses; ++pass) {
        // A bracket a few units in the last place wide is the root (the balance there is at the
        // level of its own rounding).
        if (hi - lo <= 1e-15 * hi)
            return Result(ra);
        double next = ra - ba / slope;
        const bool inside = next > lo && next < hi && std::isfinite(next);
        if (!inside)
            next = 0.5 * (lo + hi);
        const double step = std::fabs(next - ra);
        if (inside && (step <= 1e-16 || (!std::isnan(rb) && step * std::fabs(ra - rb) <= 1e-17)))
            return Result(next);
        rb = ra;
        bb = ba;
        ra = next;
        ba = balance(ra);
        if (failed)
            return Failure();
        if (ba == 0.0)
            return Result(ra);
        (ba > 0.0 ? hi : lo) = ra;
        if (ra != rb && ba != bb)
            slope = (ba - bb) / (ra - rb);
    }
    // The balance is smooth in RH: steps that do not settle are a failure of the search.
    memo.MarkNotConverged();
    return Failure();
}

// ---- Relative humidity from the dew point -------------------------------------------------

// Air whose dew point is Tdp holds the water of saturated air at Tdp: W(Tdb, RH, P) = Ws(Tdp),
// that is RH·f(Tdb)·p_s(Tdb) = f(Tdp)·p_s(Tdp), solved for RH in closed form.
Outcome RHFromDewPointImpl(MoistAir& air, double tdbK, double tdpK, double pMPa, IterationMemo& memo) {
    // A dew point above the dry bulb is no state.
    if (tdbK < tdpK)
        return Result(NOT_COMPUTED);
    if (tdbK - tdpK <= kSaturatedMargin)
        return Result(1.0);
    const double fpsDp = SaturatedVapourAt(air, tdpK, pMPa).fps;
    const double fDb = memo.EnhancementFactorAtTdb(air);
    double psDb = memo.SaturationPressureAtTdb(air);
    if (std::isnan(fpsDp) || !Usable(fDb) || !Usable(psDb))
        return Failure();
    const double p = 1e6 * pMPa;
    if (std::fabs(p - psDb) < 0.001)
        psDb = p;
    // Just below 273.15 K the enhancement factor is that over ice, a little higher than that over
    // water at 273.15 K and above: a dew point within that step below Tdb has no RH below 1
    // exactly, and it is the dew point of RH 1 in the limit (the dew point of RH below 1 jumps
    // down past it).
    return Result(std::min(1.0, fpsDp / (fDb * psDb)));
}

// ---- Relative humidity from the humidity ratio --------------------------------------------

// W = 0.62198·x/(1 − x) with x = RH·f·p_s/p: RH in closed form.
Outcome RHFromW(MoistAir& air, double tdbK, double w, IterationMemo& memo) {
    if (tdbK <= hw::kLowestTemperature || tdbK >= hw::kHighestTemperature)
        return Result(NOT_COMPUTED);
    if (w == 0.0)
        return Result(0.0); // bone-dry air
    const double ws0 = memo.HumidityRatioAtTdb(air, 1.0);
    if (!Usable(ws0))
        return Failure();
    // More water than saturated air holds is no state; within 0.001 kg/kg above saturation the
    // relative humidity comes out above 1 and the solver's range check refuses it.
    if ((ws0 < w || w < 0.0) && std::fabs(w - ws0) >= kAboveSaturationTolerance)
        return Result(NOT_COMPUTED);
    const double f = memo.EnhancementFactorAtTdb(air);
    double ps = memo.SaturationPressureAtTdb(air);
    const double p = 1e6 * memo.PMPa();
    if (std::fabs(p - ps) < 0.001)
        ps = p;
    const double x = w / (hw::kHumidityRatioFactor + w);
    const double rh = x * p / (f * ps);
    // The humidity ratio of saturated air itself gives back RH 1 within rounding.
    return Result(rh > 1.0 && rh <= 1.0 + kSaturatedRHSlack ? 1.0 : rh);
}

} // namespace

// ---- Memo ---------------------------------------------------------------------------------

double IterationMemo::SaturationPressureAtTdb(MoistAir& air) {
    if (!m_ps)
        m_ps = air.SaturationPressure(m_tdbK);
    return *m_ps;
}

double IterationMemo::EnhancementFactorAtTdb(MoistAir& air) {
    if (!m_f)
        m_f = air.EnhancementFactor(m_tdbK, m_pMPa);
    return *m_f;
}

double IterationMemo::HumidityRatioAtTdb(MoistAir& air, double rh) {
    return iterations::HumidityRatioFrom(SaturationPressureAtTdb(air), EnhancementFactorAtTdb(air), rh,
                                         m_pMPa);
}

const iterations::MixtureProperties& IterationMemo::MixtureAtTdb(MoistAir& air, double rh) {
    if (!(m_mixRH == rh)) {
        if (!m_virial)
            m_virial = hw::VirialSetAt(m_tdbK);
        m_mix = iterations::MixtureWith(air, m_tdbK, rh, m_pMPa, SaturationPressureAtTdb(air),
                                        EnhancementFactorAtTdb(air), *m_virial);
        m_mixRH = rh;
    }
    return m_mix;
}

// ---- Entry points -------------------------------------------------------------------------

namespace iterations {

namespace {

double FiniteOrNotComputed(double v) {
    return std::isfinite(v) ? v : NOT_COMPUTED;
}

// Within a thousandth of a pascal of the total pressure the formulation takes the saturation
// pressure as equal to it.
constexpr double kSaturationAtTotalPressure = 0.001; // Pa

// Humidity ratio of moist air whose vapour mole fraction is x, kg/kg; NOT_COMPUTED when the
// vapour would be all of the mixture (no dry air; NaN fails too).
double HumidityRatioOfMoleFraction(double x) {
    if (!(x < 1.0))
        return NOT_COMPUTED;
    return FiniteOrNotComputed(hw::kHumidityRatioFactor * x / (1 - x));
}

} // namespace

double HumidityRatioFrom(double psPa, double f, double rh, double pMPa) {
    if (psPa == NOT_COMPUTED || f == NOT_COMPUTED)
        return NOT_COMPUTED;
    const double p = 1e6 * pMPa;
    if (std::fabs(p - psPa) < kSaturationAtTotalPressure)
        psPa = p;
    return HumidityRatioOfMoleFraction(rh * f * psPa / p);
}

MixtureProperties MixtureAt(MoistAir& air, double tK, double rh, double pMPa) {
    const double ps = air.SaturationPressure(tK);
    const hw::VirialSet v = hw::VirialSetAt(tK);
    const double f = ps == NOT_COMPUTED
                         ? NOT_COMPUTED
                         : EnhancementFactorWith(tK, pMPa, v.c, ps, hw::EnhancementPressure::OfMoistAir);
    return MixtureWith(air, tK, rh, pMPa, ps, f, v);
}

MixtureProperties MixtureWith(MoistAir& air, double tK, double rh, double pMPa, double psPa, double f,
                              const hw::VirialSet& v) {
    MixtureProperties m;
    const double vm = air.MolarVolumeFrom(tK, rh, pMPa, psPa, f, v.c);
    // MoistAir::Volume: per kg of dry air, so nothing without dry air.
    m.volume = vm == NOT_COMPUTED || !(air.xa > 0.0)
                   ? NOT_COMPUTED
                   : FiniteOrNotComputed(vm / (hw::kDryAirMolarMass * 1000 * air.xa));
    m.enthalpy = air.EnthalpyAtVolumeWith(tK, vm, v.d);
    m.entropy = air.EntropyAtVolumeWith(tK, pMPa, vm, v.d);
    return m;
}

SaturatedState EvaluateSaturatedState(MoistAir& air, double tK, double pMPa) {
    SaturatedState s;
    s.tK = tK;
    const double ps = air.SaturationPressure(tK);
    const hw::VirialSet v = hw::VirialSetAt(tK);
    const double f = ps == NOT_COMPUTED
                         ? NOT_COMPUTED
                         : EnhancementFactorWith(tK, pMPa, v.c, ps, hw::EnhancementPressure::OfMoistAir);
    const double vm = air.MolarVolumeFrom(tK, 1.0, pMPa, ps, f, v.c);
    s.h = air.EnthalpyAtVolumeWith(tK, vm, v.d);
    s.ws = HumidityRatioFrom(ps, f, 1.0, pMPa);
    s.hc = CondensedEnthalpy(air, tK);
    return s;
}

// A memo for another state would hand out results of that state: such a call gets a fresh one
// (NaN arguments never match, and get one too).
template <class Impl>
static double OnMemoFor(MoistAir& air, double tdbK, double pMPa, IterationMemo& memo, Impl impl) {
    if (memo.IsFor(tdbK, pMPa))
        return Reported(impl(air, memo));
    IterationMemo fresh(tdbK, pMPa);
    return Reported(impl(air, fresh));
}

double DewPointFromRH(MoistAir& air, double tdbK, double rh, double pMPa, IterationMemo& memo) {
    return OnMemoFor(air, tdbK, pMPa, memo,
                     [&](MoistAir& a, IterationMemo& m) { return DewPoint(a, tdbK, rh, pMPa, m); });
}
double WetBulbFromRH(MoistAir& air, double tdbK, double rh, double pMPa, IterationMemo& memo) {
    return OnMemoFor(air, tdbK, pMPa, memo,
                     [&](MoistAir& a, IterationMemo& m) { return WetBulb(a, tdbK, rh, pMPa, m); });
}
double RHFromWetBulb(MoistAir& air, double tdbK, double twbK, double pMPa, IterationMemo& memo) {
    return OnMemoFor(air, tdbK, pMPa, memo, [&](MoistAir& a, IterationMemo& m) {
        return RHFromWetBulbImpl(a, tdbK, twbK, pMPa, m);
    });
}
double RHFromDewPoint(MoistAir& air, double tdbK, double tdpK, double pMPa, IterationMemo& memo) {
    return OnMemoFor(air, tdbK, pMPa, memo, [&](MoistAir& a, IterationMemo& m) {
        return RHFromDewPointImpl(a, tdbK, tdpK, pMPa, m);
    });
}
double RHFromHumidityRatio(MoistAir& air, double tdbK, double w, double pMPa, IterationMemo& memo) {
    return OnMemoFor(air, tdbK, pMPa, memo,
                     [&](MoistAir& a, IterationMemo& m) { return RHFromW(a, tdbK, w, m); });
}

} // namespace iterations

double MoistAir::DewPointFromRH(double tdbK, double rh, double pMPa) {
    IterationMemo memo(tdbK, pMPa);
    return iterations::DewPointFromRH(*this, tdbK, rh, pMPa, memo);
}
double MoistAir::WetBulbFromRH(double tdbK, double rh, double pMPa) {
    IterationMemo memo(tdbK, pMPa);
    return iterations::WetBulbFromRH(*this, tdbK, rh, pMPa, memo);
}
double MoistAir::RHFromWetBulb(double tdbK, double twbK, double pMPa) {
    IterationMemo memo(tdbK, pMPa);
    return iterations::RHFromWetBulb(*this, tdbK, twbK, pMPa, memo);
}
double MoistAir::RHFromDewPoint(double tdbK, double tdpK, double pMPa) {
    IterationMemo memo(tdbK, pMPa);
    return iterations::RHFromDewPoint(*this, tdbK, tdpK, pMPa, memo);
}
double MoistAir::RHFromHumidityRatio(double tdbK, double w, double pMPa) {
    IterationMemo memo(tdbK, pMPa);
    return iterations::RHFromHumidityRatio(*this, tdbK, w, pMPa, memo);
}
