// The five inverse iterations of the moist-air formulation: the dew point and the wet bulb from
// the relative humidity, and the relative humidity from the wet bulb, the dew point or the
// humidity ratio. Each brackets its root by a scan and refines it with Ridders' method on the
// scaled residual F(x) = g(x)·s − t·s, with the product t·s formed once.
//
// How an iteration ends:
// - with a number (a root, Tdb for saturated air, 1.0 or 0.0 for the obvious cases);
// - with NOT_COMPUTED by one of its own rules (no dew point below RH 0.000001, no bracket). An
//   outer iteration that calls it uses that value as the number −1000000.0: the dew-point scan
//   of RHFromDewPoint relies on it to end on a nearly dry state;
// - with a failure: a formulation value it needs is NOT_COMPUTED or not finite (near the boiling
//   point the enhancement factor gives out), or the root finder fails. A failure is reported as
//   NOT_COMPUTED and ends every iteration around it as a failure too, so that no NaN temperature
//   or false saturation comes out of the broken formulation.
//
// Speed: the scans start at the same point and step by the same amounts in every call for one
// (Tdb, P), and the outer iterations call the inner ones for many relative humidities at the same
// (Tdb, P). IterationMemo keeps those pure results; a value taken from it is the same double the
// formulation gives, so the iterations visit exactly the same points as without it.

#include "engine/MoistAirIterations.h"

#include "engine/DryAir.h"
#include "engine/HylandWexlerCoefficients.h"
#include "engine/MoistAir.h"
#include "engine/RiddersRoot.h"
#include "engine/UnitConversion.h"

#include <cmath>
#include <limits>

namespace {

// Below this relative humidity no dew point is sought.
constexpr double kLowestDewPointRH = 0.000001;
// Tdb − Twb (or Tdb − Tdp) at or below which the air is taken as saturated, K.
constexpr double kSaturatedMargin = 2.220446049250313e-13;
// A humidity ratio above saturation by less than this still goes on to the scan, kg/kg.
constexpr double kAboveSaturationTolerance = 0.001;

// Scan steps: K for the temperature scans, fraction for the relative-humidity scans.
constexpr double kDewScanStep = 5.0;
constexpr double kWetScanStep = 10.0;
constexpr double kRHScanStep = 0.1;

// Scale factors and tolerances of the root finder per iteration. The tolerance applies to the
// scaled residual and to the bracket width alike, so the scale sets how finely the residual is
// resolved while the tolerance is also the resolution of the unknown itself.
// Dew point, F in kg/kg: saturation humidity ratios fall to about 2e-10 kg/kg (173.15 K, 5 MPa);
// the scale 1e8 and the tolerance 1e-8 resolve 1e-16 kg/kg, below 1e-6 of the smallest, and 1e-8 K.
constexpr double kDewPointScale = 100000000.0;
constexpr double kDewPointTolerance = 0.00000001;
// Wet bulb, F an energy balance in kJ/kg: the scale 1e3 counts J/kg, and the tolerance 1e-6
// resolves 1e-9 kJ/kg of enthalpies of 1 to 1000 kJ/kg, and the temperature to 1e-6 K.
constexpr double kWetBulbScale = 1000.0;
constexpr double kWetBulbTolerance = 0.000001;
// RH from the wet bulb, F the energy balance at Twb in kJ/kg: the scale 1e3 counts J/kg, and the
// tolerance 1e-9 resolves 1e-12 kJ/kg, below the rounding of enthalpies, so the bracket width
// ends the search, at 1e-9 in RH.
constexpr double kRHFromWetBulbScale = 1000.0;
constexpr double kRHFromWetBulbTolerance = 0.000000001;
// RH from the dew point, F in K: as above against the inner dew point's 1e-8 K, but 1e-7 in RH,
// since the dew point moves far more steeply with RH in dry air (some 1500 K per unit RH at 1 %,
// against about 15 K for the wet bulb).
constexpr double kRHFromDewPointScale = 1000.0;
constexpr double kRHFromDewPointTolerance = 0.0000001;
// RH from the humidity ratio, F in kg/kg: the scale 1e8 as for the dew point, so that the
// smallest humidity ratios are resolved (1e-14 kg/kg), and 1e-6 in RH.
constexpr double kRHFromWScale = 100000000.0;
constexpr double kRHFromWTolerance = 0.000001;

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
/// The result of a root search: the root finder reports its failures as NOT_COMPUTED; one that
/// bracketed a root and did not converge marks the memo, so that the solver can say so.
Outcome FromRoot(double root, RootStatus status, IterationMemo& memo) {
    if (status == RootStatus::NotConverged)
        memo.MarkNotConverged();
    return root == NOT_COMPUTED ? Failure() : Result(root);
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

// ---- Dew point ----------------------------------------------------------------------------

/// F(T) = Ws(T)·s − W·s: the saturation humidity ratio at T against the humidity ratio of the air.
struct DewPointResidual {
    MoistAir& air;
    IterationMemo& memo;
    int k;       // scan index of the bracket
    double midT; // the bracket's midpoint, where the root finder starts
    double pMPa;
    double targetScaled;
    double operator()(double tK) const {
        const double ws = tK == midT ? memo.DewMidWs(air, k, tK) : air.HumidityRatio(tK, 1.0, pMPa);
        if (!Usable(ws))
            return kNaN;
        return ws * kDewPointScale - targetScaled;
    }
};

Outcome DewPoint(MoistAir& air, double tdbK, double rh, double pMPa, IterationMemo& memo) {
    if (rh < kLowestDewPointRH)
        return Result(NOT_COMPUTED);
    if (rh == 1.0)
        return Result(tdbK);
    const double t = memo.HumidityRatioAtTdb(air, rh);
    if (!Usable(t))
        return Failure();

    // Scan down from Tdb in 5 K steps until the saturation humidity ratio no longer exceeds W.
    int k = 0;
    double tK = tdbK;
    double g = memo.DewScanWs(air, k, tK);
    if (!Usable(g))
        return Failure();
    while (g > t && tK > hw::kLowestTemperature) {
        tK = tK - kDewScanStep;
        if (tK < hw::kLowestTemperature)
            tK = hw::kLowestTemperature;
        ++k;
        g = memo.DewScanWs(air, k, tK);
        if (!Usable(g))
            return Failure();
    }
    double th = tK + kDewScanStep;
    if (th > hw::kHighestTemperature)
        th = hw::kHighestTemperature;
    const double gh = memo.DewUpperWs(air, k, th);
    if (!Usable(gh))
        return Failure();
    if (t < g || gh < t)
        return Result(NOT_COMPUTED);

    DewPointResidual f{air, memo, k, (tK + th) * 0.5, pMPa, t * kDewPointScale};
    const double fl = g * kDewPointScale - f.targetScaled;
    const double fh = gh * kDewPointScale - f.targetScaled;
    RootStatus status = RootStatus::Converged;
    const double root = RiddersRoot(f, tK, th, fl, fh, kDewPointTolerance, status);
    return FromRoot(root, status, memo);
}

// ---- Wet bulb -----------------------------------------------------------------------------

/// F(T) = G(T)·s − H(Tdb, RH, P)·s: the adiabatic-saturation balance at the trial wet bulb T.
struct WetBulbResidual {
    MoistAir& air;
    IterationMemo& memo;
    int k;       // scan index of the bracket
    double midT; // the bracket's midpoint, where the root finder starts
    double w0;
    double targetScaled;
    double operator()(double tK) const {
        const double g = tK == midT
                             ? EnergyBalance(memo.WetMidState(air, k, tK), w0)
                             : EnergyBalance(iterations::EvaluateSaturatedState(air, tK, memo.PMPa()), w0);
        if (!Usable(g))
            return kNaN;
        return g * kWetBulbScale - targetScaled;
    }
};

Outcome WetBulb(MoistAir& air, double tdbK, double rh, double pMPa, IterationMemo& memo) {
    if (rh == 1.0)
        return Result(tdbK);
    const double w0 = memo.HumidityRatioAtTdb(air, rh);
    if (!Usable(w0))
        return Failure();
    const double t = air.Enthalpy(tdbK, rh, pMPa);
    if (!Usable(t))
        return Failure();

    // The balance is over liquid water from 0 °C up and over ice below, and it steps down where
    // the condensed phase changes, by (Ws − W)·(hw − hi) at 0 °C: there air can balance on both
    // sides, a little above 0 °C over water and a little below over ice. Its wet bulb is the one
    // over water when there is one at or above 0 °C; otherwise the one over ice. Each side on its
    // own rises with T, so each holds one root.
    bool overWater = false;
    if (tdbK >= units::kZeroCelsiusK) {
        const double gZero =
            EnergyBalance(iterations::EvaluateSaturatedState(air, units::kZeroCelsiusK, pMPa), w0);
        if (!Usable(gZero))
            return Failure();
        overWater = gZero <= t;
    }
    const double lowest = overWater ? units::kZeroCelsiusK : hw::kLowestTemperature;
    const double highest = overWater || tdbK < units::kZeroCelsiusK
                               ? hw::kHighestTemperature
                               : std::nextafter(units::kZeroCelsiusK, 0.0);

    // Scan down from Tdb in 10 K steps until the balance no longer exceeds the air's enthalpy.
    int k = 0;
    double tK = tdbK;
    double g = EnergyBalance(memo.WetScanState(air, k, tK), w0);
    if (!Usable(g))
        return Failure();
    if (g > t) {
        while (tK > lowest) {
            tK = tK - kWetScanStep;
            if (tK < lowest)
                tK = lowest;
            ++k;
            g = EnergyBalance(memo.WetScanState(air, k, tK), w0);
            if (!Usable(g))
                return Failure();
            if (g <= t)
                break;
        }
    }
    double tl = tK - kWetScanStep;
    if (tl < lowest)
        tl = lowest;
    double th = tK + kWetScanStep;
    if (th > highest)
        th = highest;
    // The lower end is the next scan point (the same subtraction and clamp) or, at the lowest
    // temperature, the current one; the memo checks the temperature and computes afresh if it
    // differs.
    const int lowerIndex = tl == tK ? k : k + 1;
    const double gl = EnergyBalance(memo.WetScanState(air, lowerIndex, tl), w0);
    if (!Usable(gl))
        return Failure();
    if (t < gl)
        return Result(NOT_COMPUTED);
    const double gh = EnergyBalance(memo.WetUpperState(air, k, th), w0);
    if (!Usable(gh))
        return Failure();
    if (gh < t)
        return Result(NOT_COMPUTED);

    WetBulbResidual f{air, memo, k, (tl + th) * 0.5, w0, t * kWetBulbScale};
    const double fl = gl * kWetBulbScale - f.targetScaled;
    const double fh = gh * kWetBulbScale - f.targetScaled;
    RootStatus status = RootStatus::Converged;
    const double root = RiddersRoot(f, tl, th, fl, fh, kWetBulbTolerance, status);
    return FromRoot(root, status, memo);
}

// ---- Relative humidity from a nested iteration -------------------------------------------

/// An inner iteration (wet bulb or dew point) at a trial RH as the outer iterations use it: NaN
/// for a failure, the number −1000000.0 for the inner iteration's own NOT_COMPUTED.
template <Outcome (*Inner)(MoistAir&, double, double, double, IterationMemo&)>
struct InnerOfRH {
    MoistAir& air;
    double tdbK;
    double pMPa;
    IterationMemo& memo;
    double operator()(double rh) const {
        const Outcome o = Inner(air, tdbK, rh, pMPa, memo);
        return o.failed ? kNaN : o.value;
    }
};
using DewPointOfRH = InnerOfRH<DewPoint>;

/// F(RH) = g(RH)·s − t·s for an inner iteration g with target temperature t (t·s formed once).
template <class InnerOfRHType>
struct NestedRHResidual {
    InnerOfRHType inner;
    double scale;
    double targetScaled;
    double operator()(double rh) const {
        const double g = inner(rh);
        if (std::isnan(g))
            return kNaN;
        return g * scale - targetScaled;
    }
};

// ---- Relative humidity from the wet bulb --------------------------------------------------

/// F(RH) = (H(Tdb, RH) + (Ws(Twb) − W(RH))·hc(Twb) − H(Twb, 1))·s: the adiabatic-saturation
/// balance with the wet bulb held at Twb. It rises with RH (each kilogram of vapour brings more
/// enthalpy than the condensed phase it replaces), so it has one root in 0…1.
struct WetBulbBalanceResidual {
    MoistAir& air;
    IterationMemo& memo;
    double tdbK;
    double pMPa;
    SaturatedState wetBulb;
    double operator()(double rh) const {
        const double w = memo.HumidityRatioAtTdb(air, rh);
        const double h = air.Enthalpy(tdbK, rh, pMPa);
        if (!Usable(w) || !Usable(h))
            return kNaN;
        return (h + (wetBulb.ws - w) * wetBulb.hc - wetBulb.h) * kRHFromWetBulbScale;
    }
};

Outcome RHFromWetBulbImpl(MoistAir& air, double tdbK, double twbK, double pMPa, IterationMemo& memo) {
    if (tdbK - twbK <= kSaturatedMargin)
        return Result(1.0);
    if (tdbK <= twbK)
        return Result(NOT_COMPUTED);

    // The balance at the given wet bulb, over water from 0 °C up and over ice below, solved for
    // the humidity directly: the state whose own balance is met at Twb. (Through the wet bulb of
    // each trial humidity instead, the step of that wet bulb at 0 °C would be taken for a root.)
    const SaturatedState wb = iterations::EvaluateSaturatedState(air, twbK, pMPa);
    if (!Usable(wb.h) || !Usable(wb.ws) || !Usable(wb.hc))
        return Failure();
    WetBulbBalanceResidual f{air, memo, tdbK, pMPa, wb};
    const double fl = f(0.0);
    const double fh = f(1.0);
    if (std::isnan(fl) || std::isnan(fh))
        return Failure();
    // Below dry air's wet bulb (or, by rounding, above saturated air's) no state has Twb.
    if (fl > 0.0 || fh < 0.0)
        return Result(NOT_COMPUTED);
    RootStatus status = RootStatus::Converged;
    const double root = RiddersRoot(f, 0.0, 1.0, fl, fh, kRHFromWetBulbTolerance, status);
    return FromRoot(root, status, memo);
}

// ---- Relative humidity from the dew point -------------------------------------------------

Outcome RHFromDewPointImpl(MoistAir& air, double tdbK, double tdpK, double pMPa, IterationMemo& memo) {
    // A dew point above the dry bulb is no state.
    if (tdbK < tdpK)
        return Result(NOT_COMPUTED);
    // Air at its dew point is saturated, as air at its wet bulb is. (The scan below would have to
    // find RH 1 as the upper end of its last bracket, which the root finder does not return.)
    if (tdbK - tdpK <= kSaturatedMargin)
        return Result(1.0);

    // Scan down from RH 0.9 in steps of 0.1 (not below 0) while the dew point is at or above Tdp.
    // At RH 0 there is no dew point: its NOT_COMPUTED, −1000000.0, ends the scan.
    const DewPointOfRH dewPoint{air, tdbK, pMPa, memo};
    double x = 0.9;
    double previousX = kNaN;
    double previousG = kNaN;
    double g = dewPoint(x);
    if (std::isnan(g))
        return Failure();
    while (tdpK <= g && x > 0.0) {
        previousX = x;
        previousG = g;
        x = x - kRHScanStep;
        if (x < 0.0)
            x = 0.0;
        g = dewPoint(x);
        if (std::isnan(g))
            return Failure();
    }
    // Bracket [x, x + 0.1]; the upper end is the previous scan point when x + 0.1 gives it back.
    const double hi = x + kRHScanStep;
    const double gh = hi == previousX ? previousG : dewPoint(hi);
    if (std::isnan(gh))
        return Failure();
    if (tdpK < g || gh < tdpK)
        return Result(NOT_COMPUTED);

    NestedRHResidual<DewPointOfRH> f{dewPoint, kRHFromDewPointScale, tdpK * kRHFromDewPointScale};
    const double fl = g * kRHFromDewPointScale - f.targetScaled;
    const double fh = gh * kRHFromDewPointScale - f.targetScaled;
    RootStatus status = RootStatus::Converged;
    const double root = RiddersRoot(f, x, hi, fl, fh, kRHFromDewPointTolerance, status);
    return FromRoot(root, status, memo);
}

// ---- Relative humidity from the humidity ratio --------------------------------------------

/// F(RH) = W(Tdb, RH, P)·s − W·s.
struct RHFromWResidual {
    MoistAir& air;
    IterationMemo& memo;
    double targetScaled;
    double operator()(double rh) const {
        const double w = memo.HumidityRatioAtTdb(air, rh);
        if (!Usable(w))
            return kNaN;
        return w * kRHFromWScale - targetScaled;
    }
};

Outcome RHFromW(MoistAir& air, double tdbK, double w, IterationMemo& memo) {
    if (tdbK <= hw::kLowestTemperature || tdbK >= hw::kHighestTemperature)
        return Result(NOT_COMPUTED);
    // Bone-dry air. The scan would bracket RH 0 with [−0.1, ~1.4e-16], and the root finder's
    // answer near that end can come out a tiny negative number that no relative humidity is.
    if (w == 0.0)
        return Result(0.0);
    const double ws0 = memo.HumidityRatioAtTdb(air, 1.0);
    if (!Usable(ws0))
        return Failure();
    if ((ws0 < w || w < 0.0) && std::fabs(w - ws0) >= kAboveSaturationTolerance)
        return Result(NOT_COMPUTED);

    // Scan down from RH 0.9 in steps of 0.1, without a lower limit, until W(RH) ≤ W.
    double x = 0.9;
    double previousX = kNaN;
    double previousG = kNaN;
    double g = memo.HumidityRatioAtTdb(air, x);
    if (!Usable(g))
        return Failure();
    while (w < g) {
        previousX = x;
        previousG = g;
        x = x - kRHScanStep;
        g = memo.HumidityRatioAtTdb(air, x);
        if (!Usable(g))
            return Failure();
    }
    const double hi = x + kRHScanStep;
    const double gh = hi == previousX ? previousG : memo.HumidityRatioAtTdb(air, hi);
    if (!Usable(gh))
        return Failure();

    RHFromWResidual f{air, memo, w * kRHFromWScale};
    const double fl = g * kRHFromWScale - f.targetScaled;
    const double fh = gh * kRHFromWScale - f.targetScaled;
    RootStatus status = RootStatus::Converged;
    const double root = RiddersRoot(f, x, hi, fl, fh, kRHFromWTolerance, status);
    return FromRoot(root, status, memo);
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

double IterationMemo::DewScanWs(MoistAir& air, int k, double tK) {
    return m_dewScan.Get(k, tK, [&](double t) {
        return k == 0 ? HumidityRatioAtTdb(air, 1.0) : air.HumidityRatio(t, 1.0, m_pMPa);
    });
}

double IterationMemo::DewUpperWs(MoistAir& air, int k, double tK) {
    // T + 5 usually gives back the scan point before, whose Ws the scan has just evaluated.
    if (const double* before = m_dewScan.Find(k - 1, tK); k < kDewScanPoints && before)
        return *before;
    return m_dewUpper.Get(k, tK, [&](double t) { return air.HumidityRatio(t, 1.0, m_pMPa); });
}

double IterationMemo::DewMidWs(MoistAir& air, int k, double tK) {
    return m_dewMid.Get(k, tK, [&](double t) { return air.HumidityRatio(t, 1.0, m_pMPa); });
}

const SaturatedState& IterationMemo::WetMidState(MoistAir& air, int k, double tK) {
    return m_wetMid.Get(k, tK, [&](double t) { return iterations::EvaluateSaturatedState(air, t, m_pMPa); });
}

const SaturatedState& IterationMemo::WetScanState(MoistAir& air, int k, double tK) {
    return m_wetScan.Get(k, tK, [&](double t) { return iterations::EvaluateSaturatedState(air, t, m_pMPa); });
}

const SaturatedState& IterationMemo::WetUpperState(MoistAir& air, int k, double tK) {
    // T + 10 usually gives back the scan point before, already evaluated.
    if (const SaturatedState* before = m_wetScan.Find(k - 1, tK); k < kWetScanPoints && before)
        return *before;
    return m_wetUpper.Get(k, tK,
                          [&](double t) { return iterations::EvaluateSaturatedState(air, t, m_pMPa); });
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
    MixtureProperties m;
    const double vm = air.MolarVolume(tK, rh, pMPa);
    // MoistAir::Volume: per kg of dry air, so nothing without dry air.
    m.volume = vm == NOT_COMPUTED || !(air.xa > 0.0)
                   ? NOT_COMPUTED
                   : FiniteOrNotComputed(vm / (hw::kDryAirMolarMass * 1000 * air.xa));
    m.enthalpy = air.EnthalpyAtVolume(tK, vm);
    m.entropy = air.EntropyAtVolume(tK, pMPa, vm);
    return m;
}

SaturatedState EvaluateSaturatedState(MoistAir& air, double tK, double pMPa) {
    SaturatedState s;
    s.tK = tK;
    s.h = air.Enthalpy(tK, 1.0, pMPa);
    // The enthalpy's molar volume has set xw = 1·(f·ps/p), NOT_COMPUTED without f or ps.
    const double x = air.xw;
    const double p = 1e6 * pMPa;
    if (x == NOT_COMPUTED)
        s.ws = NOT_COMPUTED;
    else if (std::fabs(p - air.SaturationPressure(tK)) < kSaturationAtTotalPressure)
        s.ws = air.HumidityRatio(tK, 1.0, pMPa); // there ps is taken as p: let the formulation do it
    else
        s.ws = HumidityRatioOfMoleFraction(x);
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
    const double v = Reported(impl(air, fresh));
    if (fresh.NotConverged())
        memo.MarkNotConverged();
    return v;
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
