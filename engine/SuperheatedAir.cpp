// Moist air that cannot be saturated at its temperature and pressure: the mixture at a given
// vapour mole fraction, and the dew point and wet bulb of such a state, which lie where saturated
// air exists.
#include "engine/SuperheatedAir.h"

#include "engine/DryAir.h"
#include "engine/HylandWexlerCoefficients.h"
#include "engine/MoistAir.h"
#include "engine/MoistAirProperties.h"
#include "engine/RiddersRoot.h"
#include "engine/VirialCoefficients.h"

#include <cmath>
#include <limits>

namespace superheated {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Temperatures of a dew point or a wet bulb are found to a nanokelvin (bracket width and the
// scaled residual alike).
constexpr double kTemperatureTolerance = 1e-9; // K

bool Usable(double v) {
    return v != NOT_COMPUTED && std::isfinite(v);
}

double FiniteOrNotComputed(double v) {
    return std::isfinite(v) ? v : NOT_COMPUTED;
}

} // namespace

bool CanSaturate(const MoistAir& air, double tK, double pMPa) {
    const double ps = air.SaturationPressure(tK);
    return ps != NOT_COMPUTED && ps <= 1e6 * pMPa && air.EnhancementFactor(tK, pMPa) != NOT_COMPUTED;
}

double MoleFractionOfHumidityRatio(double w) {
    return w / (hw::kHumidityRatioFactor + w);
}

double HumidityRatioOfMoleFraction(double x) {
    if (!(x >= 0.0 && x < 1.0))
        return NOT_COMPUTED;
    return FiniteOrNotComputed(hw::kHumidityRatioFactor * x / (1 - x));
}

iterations::MixtureProperties MixtureAtFraction(MoistAir& air, double tK, double xw, double pMPa) {
    iterations::MixtureProperties m{NOT_COMPUTED, NOT_COMPUTED, NOT_COMPUTED};
    if (!(xw >= 0.0 && xw < 1.0) || !IsTemperatureInRange(tK) || !IsPressureInRange(pMPa))
        return m;
    const hw::VirialCoefficients v = hw::VirialCoefficientsAt(tK);
    const double p = 1e6 * pMPa;
    air.xw = xw;
    air.xa = 1 - xw;
    air.Bm = hw::MixtureB(air.xa, air.xw, v.baa, v.baw, v.bww);
    air.Cm = hw::MixtureC(air.xa, air.xw, v.caaa, v.caaw, v.caww, v.cwww);
    // The ideal gas of the mixture's molar mass is the start: the virial terms are small corrections.
    const double vStart = hw::kR * tK / p;
    const double vm = SolveVirialVolume(tK, p, air.Bm, air.Cm, vStart, 1e-6); // cm³/mol
    if (!Usable(vm) || !(vm > 0.0))
        return m;
    m.volume = FiniteOrNotComputed(vm / (hw::kDryAirMolarMass * 1000 * air.xa));
    m.enthalpy = air.EnthalpyAtVolume(tK, vm);
    m.entropy = air.EntropyAtVolume(tK, pMPa, vm);
    return m;
}

double DewPointOfHumidityRatio(MoistAir& air, double w, double pMPa, double topK) {
    if (!(w > 0.0) || !std::isfinite(w) || !(topK >= hw::kLowestTemperature))
        return NOT_COMPUTED;
    // Ws grows with T; the residual is taken relative to w, so that a tiny w is found as closely.
    auto f = [&](double t) {
        const double ws = air.HumidityRatio(t, 1.0, pMPa);
        return Usable(ws) ? (ws / w - 1.0) * 1e3 : kNaN;
    };
    const double lo = hw::kLowestTemperature;
    const double flo = f(lo);
    const double fhi = f(topK);
    if (!std::isfinite(flo) || !std::isfinite(fhi) || flo > 0.0 || fhi < 0.0)
        return NOT_COMPUTED;
    if (flo == 0.0)
        return lo;
    if (fhi == 0.0)
        return topK;
    const double t = RiddersRoot(f, lo, topK, flo, fhi, kTemperatureTolerance);
    return t >= lo && t <= topK ? t : NOT_COMPUTED;
}

double WetBulbOfState(MoistAir& air, double w, double h, double pMPa, double topK) {
    if (!Usable(w) || !Usable(h) || !(topK >= hw::kLowestTemperature))
        return NOT_COMPUTED;
    // The adiabatic-saturation balance grows with the temperature of the saturated air.
    auto f = [&](double t) {
        const SaturatedState s = iterations::EvaluateSaturatedState(air, t, pMPa);
        if (!Usable(s.h) || !Usable(s.ws) || !Usable(s.hc))
            return kNaN;
        return s.h - (s.ws - w) * s.hc - h;
    };
    const double lo = hw::kLowestTemperature;
    const double flo = f(lo);
    const double fhi = f(topK);
    if (!std::isfinite(flo) || !std::isfinite(fhi) || flo > 0.0 || fhi < 0.0)
        return NOT_COMPUTED;
    if (flo == 0.0)
        return lo;
    if (fhi == 0.0)
        return topK;
    const double t = RiddersRoot(f, lo, topK, flo, fhi, kTemperatureTolerance);
    return t >= lo && t <= topK ? t : NOT_COMPUTED;
}

} // namespace superheated
