// The calculator's states at a dry-bulb temperature where saturated moist air cannot exist at the
// total pressure (at and above the boiling point of water at P): air of 150 °C at 1 atm with some
// water vapour is an ordinary gas mixture, evaluated with the same virial mixture as any other
// state. The second input fixes the vapour mole fraction xw; the state exists while its vapour
// pressure xw·P stays below both P and the saturation pressure Ps at Tdb.

#include "engine/HylandWexlerCoefficients.h"
#include "engine/MoistAirCalculator.h"
#include "engine/RiddersRoot.h"
#include "engine/SuperheatedAir.h"
#include "engine/UnitConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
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

} // namespace

bool MoistAirCalculator::CanSaturate(double tdbK, double pMPa) const {
    return superheated::CanSaturate(m_moistAir, tdbK, pMPa);
}

bool MoistAirCalculator::SolveAboveSaturation(InputQuantity q2, double x2, double tdbK, double pMPa,
                                              MoistAirProperties& r, int& code, bool english) {
    using Q = InputQuantity;
    const auto cannotExist = [&] {
        // Vapour at or above the total pressure, or above the saturation pressure: no such state.
        code = CALC_POINT_OUT_OF_RANGE;
        IterationMemo memo(tdbK, pMPa);
        r = MoistAirProperties{};
        r.Tdb = tdbK;
        r.P = pMPa;
        // As any bad point: a given RH, Twb or Tdp is kept, what depends on the humidity is not.
        r.RH = q2 == Q::RH ? x2 : NOT_COMPUTED;
        r.Twb = q2 == Q::Twb ? x2 : NOT_COMPUTED;
        r.Tdp = q2 == Q::Tdp ? x2 : NOT_COMPUTED;
        return FinishSolve(r, true, memo, english);
    };
    const double psPa = m_moistAir.SaturationPressure(tdbK);
    if (!Usable(psPa))
        return cannotExist();
    const double p = 1e6 * pMPa;
    // Vapour pressure at most Ps (RH 1) and below P (some dry air left).
    const double xMax = std::min(superheated::kLargestMoleFraction, psPa / p);
    const double top = HighestTdb(pMPa);

    double xw = kNaN;
    double givenTwb = NOT_COMPUTED;
    double givenTdp = NOT_COMPUTED;
    switch (q2) {
    case Q::RH:
        xw = x2 * psPa / p;
        if (!(xw < 1.0))
            return cannotExist();
        break;
    case Q::W:
        xw = superheated::MoleFractionOfHumidityRatio(x2);
        if (!(xw <= psPa / p))
            return cannotExist();
        break;
    case Q::Tdp: {
        // A dew point where saturated air cannot exist is a vapour pressure at or above P.
        const double w = x2 <= top ? m_moistAir.HumidityRatio(x2, 1.0, pMPa) : NOT_COMPUTED;
        if (!Usable(w))
            return cannotExist();
        xw = superheated::MoleFractionOfHumidityRatio(w);
        if (!(xw <= psPa / p))
            return cannotExist();
        givenTdp = x2;
        break;
    }
    case Q::Twb: {
        if (!(x2 <= top))
            return cannotExist();
        const SaturatedState wb = iterations::EvaluateSaturatedState(m_moistAir, x2, pMPa);
        if (!Usable(wb.h) || !Usable(wb.ws) || !Usable(wb.hc))
            return cannotExist();
        auto balance = [&](double x) {
            const double h = superheated::MixtureAtFraction(m_moistAir, tdbK, x, pMPa).enthalpy;
            const double w = superheated::HumidityRatioOfMoleFraction(x);
            if (!Usable(h) || !Usable(w))
                return kNaN;
            return (h - (wb.h - (wb.ws - w) * wb.hc)) / std::max(1.0, std::fabs(wb.h));
        };
        xw = superheated::MoleFractionWhere(balance, xMax);
        if (!std::isfinite(xw)) {
            code = CALC_ARG2_OUT_OF_RANGE; // a wet bulb below that of dry air, or above saturation's
            r = MoistAirProperties{};
            return false;
        }
        givenTwb = x2;
        break;
    }
    default: {
        // h, s or v per kg dry air: each grows with the humidity at fixed Tdb and P.
        const double scale = 1.0 / std::max(1.0, std::fabs(x2));
        auto residual = [&](double x) {
            const double y = PropertyOf(superheated::MixtureAtFraction(m_moistAir, tdbK, x, pMPa), q2);
            return Usable(y) ? (y - x2) * scale : kNaN;
        };
        xw = superheated::MoleFractionWhere(residual, xMax);
        if (!std::isfinite(xw)) {
            code = CALC_ARG2_OUT_OF_RANGE; // drier than dry air, or beyond what Tdb can hold
            r = MoistAirProperties{};
            return false;
        }
        break;
    }
    }
    return CompleteAboveSaturation(tdbK, xw, pMPa, givenTwb, givenTdp, r, english);
}

bool MoistAirCalculator::CompleteAboveSaturation(double tdbK, double xw, double pMPa, double givenTwb,
                                                 double givenTdp, MoistAirProperties& r, bool english) {
    r = MoistAirProperties{};
    const double psPa = m_moistAir.SaturationPressure(tdbK);
    const double top = HighestTdb(pMPa);
    const iterations::MixtureProperties mix = superheated::MixtureAtFraction(m_moistAir, tdbK, xw, pMPa);
    const bool bad = !Usable(mix.volume) || !Usable(mix.enthalpy) || !Usable(mix.entropy);

    r.Tdb = tdbK;
    r.P = pMPa;
    r.Ps = psPa * 1e-6;
    if (bad) {
        r.RH = r.Twb = r.Tdp = NOT_COMPUTED;
        r.Xw = r.Xa = r.Ww = r.Wa = r.W = r.Ws = r.DS = NOT_COMPUTED;
    } else {
        r.Xw = xw;
        r.Xa = 1 - xw;
        r.W = superheated::HumidityRatioOfMoleFraction(xw);
        r.Ww = r.W / (1 + r.W);
        r.Wa = 1 / (1 + r.W);
        // Saturation at Tdb does not exist: no saturation humidity ratio, no degree of saturation.
        r.Ws = r.DS = NOT_COMPUTED;
        // The vapour pressure over the saturation pressure.
        r.RH = std::min(1.0, xw * (1e6 * pMPa) / psPa);
        r.Twb = givenTwb != NOT_COMPUTED
                    ? givenTwb
                    : superheated::WetBulbOfState(m_moistAir, r.W, mix.enthalpy, pMPa, top);
        r.Tdp = givenTdp != NOT_COMPUTED ? givenTdp
                                         : superheated::DewPointOfHumidityRatio(m_moistAir, r.W, pMPa, top);
        if (!IsTemperatureInRange(r.Twb))
            r.Twb = NOT_COMPUTED;
        if (!IsTemperatureInRange(r.Tdp))
            r.Tdp = NOT_COMPUTED;
    }
    const auto saturationMPa = [this](double tK) {
        if (tK == NOT_COMPUTED)
            return NOT_COMPUTED;
        const double ps = m_moistAir.SaturationPressure(tK);
        return ps == NOT_COMPUTED ? NOT_COMPUTED : ps * 1e-6;
    };
    r.Pwb = saturationMPa(r.Twb);
    r.Pdp = saturationMPa(r.Tdp);

    EvaluateSteps(tdbK, r.RH, pMPa, r, bad, mix);
    if (english)
        ConvertSIToEnglish(r);
    return true;
}
