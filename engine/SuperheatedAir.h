// Moist air above the temperature at which it can be saturated at its pressure: at the boiling
// point of water at P and above (and in the narrow band just below it where the enhancement factor
// puts saturated air's vapour mole fraction at 1). Such air is an ordinary gas mixture as long as
// its vapour pressure stays below P: dryers, ovens, exhausts. The virial mixture relations of
// Hyland and Wexler hold there unchanged; only what refers to saturation at Tdb (Ws, DS) has no
// meaning, and the relative humidity is the vapour pressure over the saturation pressure,
// RH = xw·P/Ps, whose largest value is P/Ps.
//
// The state is fixed by its vapour mole fraction xw (0 ≤ xw < 1); the wet bulb and the dew point
// lie where saturated air exists, at or below the highest saturable temperature at P.
#pragma once

#include "engine/MoistAirIterations.h"
#include "engine/RiddersRoot.h"

#include <algorithm>
#include <cmath>
#include <limits>

class MoistAir;

namespace superheated {

/// True when saturated moist air exists at T (K), P (MPa): the saturation pressure is defined and
/// the enhancement-factor equation has a solution (f·Ps ≤ P).
bool CanSaturate(const MoistAir& air, double tK, double pMPa);

/// Vapour mole fraction of the humidity ratio w (kg/kg, ≥ 0).
double MoleFractionOfHumidityRatio(double w);
/// Humidity ratio of the vapour mole fraction x (0 ≤ x < 1); NOT_COMPUTED from x = 1 up.
double HumidityRatioOfMoleFraction(double x);

/// Volume (m³/kg dry air), enthalpy (kJ/kg dry air) and entropy (kJ/(kg·K) per kg dry air) of
/// moist air of vapour mole fraction xw at T (K), P (MPa), from the same virial mixture as
/// MoistAir::Volume, Enthalpy and Entropy; NOT_COMPUTED for xw outside [0, 1).
iterations::MixtureProperties MixtureAtFraction(MoistAir& air, double tK, double xw, double pMPa);

/// Dew point (K) of moist air of humidity ratio w at P: where saturated air holds w, searched
/// from 173.15 K up to topK, the highest saturable temperature at P. NOT_COMPUTED when it lies
/// outside (w = 0 has none).
double DewPointOfHumidityRatio(MoistAir& air, double w, double pMPa, double topK);

/// Wet bulb (K) of the state (T, xw, P) whose enthalpy is h (kJ/kg dry air): the adiabatic-
/// saturation temperature, H(Twb, 1) = h + (Ws(Twb) − W)·hc(Twb), searched from 173.15 K up to
/// topK. NOT_COMPUTED when no such temperature lies there.
double WetBulbOfState(MoistAir& air, double w, double h, double pMPa, double topK);

/// The largest vapour mole fraction searched: a humidity ratio of 6e11 kg/kg, beyond any h, s or
/// v that a user types (they grow without bound as the dry air runs out).
inline constexpr double kLargestMoleFraction = 1.0 - 1e-12;

/// The vapour mole fraction in [0, xMax] where residual(x) crosses zero, residual growing with x
/// and scaled so that 1e-13 is a relative error of that size. The root is searched in the
/// logarithm of the humidity ratio, by decades first, so that a residual that grows without bound
/// near xMax leaves the root finder a tame bracket and a small W is found to as many digits as a
/// large one. NaN when there is none. A residual of dry air above zero by no more than drySlack
/// (a state found at the dry end of a line, to rounding) counts as dry air.
template <class Residual>
double MoleFractionWhere(Residual& residual, double xMax, double drySlack = 0.0) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kRootTolerance = 1e-13;           // relative residual, and ln W
    constexpr double kLnWLowest = -34.538776394910684; // ln 1e-15: dry to every digit shown
    constexpr double kDecade = 2.302585092994046;      // ln 10
    const double f0 = residual(0.0);
    if (!std::isfinite(f0) || f0 > drySlack)
        return kNaN;
    if (f0 >= 0.0)
        return 0.0;
    const double lnWMax = std::log(HumidityRatioOfMoleFraction(xMax));
    auto ofLnW = [&](double lnW) {
        return residual(std::min(xMax, MoleFractionOfHumidityRatio(std::exp(lnW))));
    };
    double a = kLnWLowest;
    double fa = ofLnW(a);
    if (!std::isfinite(fa))
        return kNaN;
    if (fa >= 0.0)
        return MoleFractionOfHumidityRatio(std::exp(a));
    while (a < lnWMax) {
        const double b = std::min(lnWMax, a + kDecade);
        const double fb = ofLnW(b);
        if (!std::isfinite(fb))
            return kNaN;
        if (fb >= 0.0) {
            const double lnW = fb == 0.0 ? b : RiddersRoot(ofLnW, a, b, fa, fb, kRootTolerance);
            if (!(lnW >= a && lnW <= b))
                return kNaN;
            return std::min(xMax, MoleFractionOfHumidityRatio(std::exp(lnW)));
        }
        a = b;
        fa = fb;
    }
    return kNaN;
}

} // namespace superheated
